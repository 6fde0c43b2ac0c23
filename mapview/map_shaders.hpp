// The map's shader programs: built from the program's shader files for each projection, with the
// uniform locations looked up once.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace sys {
struct state;
}
namespace map {
struct display_data;
struct shader_uniforms;

// Reads the shader files and fills the display data's programs, uniform locations and the models'
// bone matrix locations; a missing file or a failed build is reported and leaves its program 0.
void load_shaders(sys::state& s, display_data& d);

// The uniform names of shader_uniforms, in the order of its members: each is read by at least one
// of the programs.
inline constexpr size_t shader_uniform_count = 29;
std::array<char const*, shader_uniform_count> const& shader_uniform_names();
// The location of the i-th name in the record (-1 past the end), and its setter.
int32_t uniform_location(shader_uniforms const& u, size_t i);
void set_uniform_location(shader_uniforms& u, size_t i, int32_t location);

} // namespace map
