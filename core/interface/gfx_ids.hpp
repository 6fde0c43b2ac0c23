// Typed 16-bit ids of the interface definitions: sprites, textures, unit model actors, GUI elements.
#pragma once
#include <cstdint>

#include "core/container/ids.hpp"

// Each id is the 1-based position in one vector of the interface definitions; 0 is none.
namespace dcon {

using gfx_object_id = id16<struct gfx_object_id_tag>;
using texture_id = id16<struct texture_id_tag>;
using emfx_object_id = id16<struct emfx_object_id_tag>;

} // namespace dcon

namespace ui {

using element_definition_id = dcon::id16<struct element_definition_id_tag>;

// The largest number of records one vector of the definitions can address with a 16-bit id.
inline constexpr int32_t max_definition_records = 65535;

} // namespace ui
