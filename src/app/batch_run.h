#pragma once
// stueckliste liste NAME: a bill-of-materials run without a terminal. It
// writes what the run on the screen writes for the same answers, byte for
// byte: the three lists, "Ansi.TXT" and the shortfall list. It asks nothing.

#include <ostream>

#include "app/batch_program.h"

// Writes the lists of command.partList with the command's order factor and
// values; a line per list on out, warnings on batch.err. Failures are
// FileFailures.
void writeBatchLists(BatchProgram& batch, const BatchCommand& command, std::ostream& out);
