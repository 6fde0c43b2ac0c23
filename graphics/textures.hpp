// Textures on OpenGL: DDS uploads, the interface's texture slots, national flags by flag type,
// one-texel-high byte textures for shader data, and the map's plain texture helpers.
// Everything here runs on the main thread with the context current; uploads rely on the
// renderer's unpack alignment of 1.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "core/interface/texture_records.hpp"
#include "platform/file_system.hpp"
#include "platform/native_string.hpp"

namespace sys {
struct state;
}

namespace ogl {

// Flags of load_dds_image.
inline constexpr uint32_t texture_repeat = 4; // repeating texture coordinates, else clamped

// Uploads a DDS file as a GL texture; 0 when the file is refused (graphics/dds.hpp) or no texture
// could be made. Width and height are written once the header is accepted. DXT1/3/5 levels go up
// compressed; the others are converted. The texture samples only the levels the file has.
[[nodiscard]] uint32_t load_dds_image(void const* data, size_t size, int32_t& width, int32_t& height, uint32_t flags);

// Why a texture file gave no texture.
enum class texture_failure : uint8_t {
	none,
	missing, // no content root has the file
	empty, // the file holds no bytes
	unreadable, // the DDS reader or the image decoder refuses it
	unusable, // it decodes, but not into what the texture needs (a sheet too small for its tiles)
	no_texture, // GL made no texture of it
};
// The words of a failure in a report ("missing", "empty", ...).
[[nodiscard]] std::string_view texture_failure_text(texture_failure why) noexcept;

struct texture_result {
	uint32_t handle = 0;
	texture_failure failure = texture_failure::none;
};

// The DDS file `file_name` of the folder (the last content root that has it) as a texture, through
// load_dds_image with the flags; no handle, with the reason, when the file is missing or refused.
[[nodiscard]] texture_result load_dds_texture(fs::folder const& folder, native_string_view file_name, uint32_t flags);

// One line on standard error: the texture file that could not be read, why, and that a neutral
// texture is drawn in its place.
void report_unreadable_texture(std::string_view name, texture_failure why);
// A 1 x 1 RGBA texture of one colour, what stands in for a file that cannot be read; 0 when GL
// makes none.
[[nodiscard]] uint32_t make_neutral_texture(std::array<uint8_t, 4> rgba);

// A texture of width x height pixels of 1 to 4 channels (GL_R8 ... GL_RGBA8), rows tightly packed,
// the top row first; 0 when the size or channel count is not usable or no texture could be made.
[[nodiscard]] uint32_t make_gl_texture(uint8_t const* data, int32_t width, int32_t height, int32_t channels);
// Filter and wrap of a texture bound to `target`: a mipmapped filter minifies (magnification
// linear) and builds the mipmaps; any other filter magnifies, with nearest minification. The
// target is unbound afterwards.
void set_texture_parameters(uint32_t handle, uint32_t target, uint32_t filter, uint32_t wrap);

// Loads a texture file into the slot: the ".dds" form of the name first, then the name itself,
// then its ".png" form (PNG, TGA and BMP go through the image decoder). The slot is marked loaded
// whatever happens; 0 when nothing could be loaded, with the reason in `why` when given. With
// keep_data the slot keeps RGBA pixels.
uint32_t load_texture_slot(native_string_view file_name, fs::folder const& root, texture_slot& slot, bool keep_data,
	texture_failure* why = nullptr);

// The texture of an interface texture id (the 1-based position in the definitions' texture
// list), loaded on first use; 0 for id 0 and for ids past the slots. A file that cannot be loaded
// is reported once by name and a neutral mid-grey texture of 1 x 1 stands in; it is not retried.
[[nodiscard]] uint32_t texture_handle_of(sys::state& state, uint32_t texture_id, bool keep_data);

// Sizes the slots to the definitions' textures and builds the flag tables from the state's
// governments and identities. Run at renderer start-up and after every load: flag slots of the
// earlier tables no longer fit: every slot is released (its texture deleted) and loads again on
// first use.
void rebuild_texture_tables(sys::state& state);
// Deletes every slot's texture and forgets the slots; run with the context current.
void release_textures(sys::state& state);

// The flag of an identity (the identity it masquerades as, when its nation does) for a flag type:
// gfx/flags/TAG<suffix> as .png, then .tga, then the plain TAG; each tried as .dds first.
// A type no government or identity uses shows the plain flag; 0 when no file loads.
[[nodiscard]] uint32_t flag_texture_handle(sys::state& state, dcon::national_identity_id identity, uint8_t flag_type);

// A one-texel-high texture of `size` texels that shaders read as data (the pie chart's slices).
// Users write into `data` and raise `data_updated`; handle() makes the texture on first use and
// uploads the row when it was updated. Channel counts outside 1 to 4 count as 1.
class byte_texture {
public:
	byte_texture() : byte_texture(200, 3) { }
	byte_texture(int32_t size, int32_t channels);
	~byte_texture();
	byte_texture(byte_texture const&) = delete;
	byte_texture& operator=(byte_texture const&) = delete;
	byte_texture(byte_texture&& other) noexcept;
	byte_texture& operator=(byte_texture&& other) noexcept;

	// The texture, made and updated as needed; 0 for a texture of no texels.
	uint32_t handle();
	// Deletes the texture (with the context current); the next handle() makes it again.
	void release();

	int32_t size() const noexcept { return texel_count; }
	int32_t channels() const noexcept { return channel_count; }

	std::vector<uint8_t> data;
	uint8_t data_updated = 0;

private:
	uint32_t texture = 0;
	int32_t texel_count = 0;
	int32_t channel_count = 1;
};

} // namespace ogl
