// The plain effects whose functions come with the rule services they call (nations, war, provinces,
// economy, population, politics, events). Until a code's function is written in the file of its
// topic, its entry stops the program when run; code_is_built() tells which codes have one. A code
// leaves this list when its function is written.
#include "script/effect/interpreter/frame.hpp"

namespace effect {

EFFECT_INSTANTIATE(government_name)
EFFECT_INSTANTIATE(government_reb)
EFFECT_INSTANTIATE(change_tag_tag)
EFFECT_INSTANTIATE(change_tag_culture)
EFFECT_INSTANTIATE(change_tag_no_core_switch_tag)
EFFECT_INSTANTIATE(change_tag_no_core_switch_culture)
EFFECT_INSTANTIATE(ruling_party_ideology_name)
EFFECT_INSTANTIATE(election)
EFFECT_INSTANTIATE(social_reform_nation)
EFFECT_INSTANTIATE(political_reform_nation)
EFFECT_INSTANTIATE(military_reform)
EFFECT_INSTANTIATE(economic_reform)
EFFECT_INSTANTIATE(remove_random_military_reforms)
EFFECT_INSTANTIATE(remove_random_economic_reforms)
EFFECT_INSTANTIATE(social_reform_province)
EFFECT_INSTANTIATE(political_reform_province)
EFFECT_INSTANTIATE(ruling_party_ideology_this)
EFFECT_INSTANTIATE(ruling_party_ideology_from)

} // namespace effect
