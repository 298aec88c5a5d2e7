#include "app/batch_run.h"

void writeBatchLists(BatchProgram&, const BatchCommand&, std::ostream&) {}
