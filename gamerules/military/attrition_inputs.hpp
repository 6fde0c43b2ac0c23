// What the attrition check reads of an army's controller, which is the same for all of its armies:
// a caller asking about many armies reads it once per nation (military::attrition_inputs_of, in
// attrition_check.hpp).
#pragma once

namespace military {

struct attrition_inputs {
	float land_attrition = 0.0f; // the national land-attrition modifier
	float supply_limit = 0.0f;   // the national supply-limit modifier
};

} // namespace military
