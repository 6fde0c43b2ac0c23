// The ids kept beside the data container's own: offsets into the state's shared arrays and the ids
// of definitions kept outside the container. Light, for headers that name one of them.
#pragma once

#include "core/container/ids.hpp"

namespace dcon {

// Offsets into the state's shared text, bytecode and name arrays; zero is none.
using text_key = id32<struct text_key_tag>;
using trigger_key = id16<struct trigger_key_tag>;
using effect_key = id16<struct effect_key_tag>;
using value_modifier_key = id16<struct value_modifier_key_tag>;
using unit_name_id = id32<struct unit_name_id_tag>;
// Ids of definitions kept outside the container (position in their vector plus one).
using unit_type_id = id8<struct unit_type_id_tag>;
using crime_id = id8<struct crime_id_tag>;

} // namespace dcon
