#include "state/SharedState.h"

// Each owner registers its fields in its own unit. Calling the owners' functions
// by name from this one list, rather than registering from static objects, is
// what keeps every owner's registration in the program: the linker leaves out
// no unit whose function is called here, and nothing depends on the order of
// static initialisation.
void shareBlackImageFields(SharedFields& fields);
void shareButtonManagerFields(SharedFields& fields);
void shareCamMoveFields(SharedFields& fields);
void shareCarMoveFields(SharedFields& fields);
void shareGarageFields(SharedFields& fields);
void shareMenuScriptFields(SharedFields& fields);
void shareScenarioFields(SharedFields& fields);

const SharedFields& sharedFields() {
    static const SharedFields all = [] {
        SharedFields f;
        shareBlackImageFields(f);
        shareButtonManagerFields(f);
        shareCamMoveFields(f);
        shareCarMoveFields(f);
        shareGarageFields(f);
        shareMenuScriptFields(f);
        shareScenarioFields(f);
        return f;
    }();
    return all;
}

void resetSharedState() {
    for (const auto& field : sharedFields().all()) field->reset();
}
