// SPDX-License-Identifier: MIT
#include "app/program_references.h"

ProgramReferences& programReferences() {
    // This object is made on the first call and returned by every later call.
    static ProgramReferences references;
    return references;
}
