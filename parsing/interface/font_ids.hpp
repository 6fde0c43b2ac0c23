// Font ids: a GUI font name read into size, weight and kind bits, and the registry of base names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sys {
struct state;
}

namespace text {

// Bits 0-5 the nominal size, bit 6 bold, bit 7 header kind, bits 8-15 the variant that tells apart
// base names sharing the low byte.
using font_id = uint16_t;

uint32_t font_size_from_name(std::string_view name);
// 1 body, 2 header.
int32_t font_kind_from_name(std::string_view name);
std::string font_base_name(std::string_view name);
// The id of a GUI font name, registering its base name when new. Names that differ only in ASCII
// letter case are one name.
font_id name_to_font_id(sys::state& state, std::string_view name);
// The id of a font of the program's own set (its stand-in windows' fonts): the size, weight and kind
// of the name, its base name registered behind ui::world_interface_texture_prefix, so that it is
// never the game's font of the same name.
font_id program_font_id(sys::state& state, std::string_view name);

} // namespace text
