#pragma once
// stueckliste abbuchen NAME: the parts of a run taken out of stock, without
// a terminal. Nothing is written unless the part list and the article file
// are read whole; --probe shows the booking and writes nothing.

#include <ostream>

#include "app/batch_program.h"

// Books (or, with --probe, shows) the run of command.partList; what it books
// goes to out, articles not found and stocks below zero to batch.err.
// Failures are FileFailures, a part list of more parts than a run takes
// among them.
void bookPartList(BatchProgram& batch, const BatchCommand& command, std::ostream& out);
