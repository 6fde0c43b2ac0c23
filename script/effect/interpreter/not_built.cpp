// The plain effects whose functions come with the rule services they call (nations, war, provinces,
// economy, population, politics, events). Until a code's function is written in the file of its
// topic, its entry stops the program when run; code_is_built() tells which codes have one. A code
// leaves this list when its function is written.
#include "script/effect/interpreter/frame.hpp"

namespace effect {

EFFECT_INSTANTIATE(change_tag_tag)
EFFECT_INSTANTIATE(change_tag_culture)
EFFECT_INSTANTIATE(change_tag_no_core_switch_tag)
EFFECT_INSTANTIATE(change_tag_no_core_switch_culture)
EFFECT_INSTANTIATE(nationalize)

} // namespace effect
