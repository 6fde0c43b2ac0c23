// The map's shader programs: built from the program's shader files for each projection, with the
// uniform locations looked up once.
#pragma once

namespace sys {
struct state;
}
namespace map {
struct display_data;

// Reads the shader files and fills the display data's programs, uniform locations and the models'
// bone matrix locations; a missing file or a failed build is reported and leaves its program 0.
void load_shaders(sys::state& s, display_data& d);

} // namespace map
