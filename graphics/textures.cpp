// Textures on OpenGL: DDS uploads, texture slots, flags and byte textures.
#include "graphics/textures.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstring>

#include "core/definitions/flag_types.hpp"
#include "core/interface/renderer_data.hpp"
#include "core/interface/ui_definitions.hpp"
#include "core/state.hpp"
#include "graphics/dds.hpp"
#include "platform/code_pages.hpp"
#include "platform/image_decode.hpp"

namespace ogl {

namespace {

// Call this only for a compressed format: whatever is not DXT1 or DXT3 falls through to DXT5.
GLenum compressed_format(dds_format f) noexcept {
	switch(f) {
		case dds_format::dxt1:
			return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
		case dds_format::dxt3:
			return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
		default:
			return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
	}
}

struct channel_formats {
	GLenum sized;
	GLenum pixel;
};

// The sized format is for allocating storage, the pixel format for describing uploaded bytes; both
// must agree on the channel count. Counts outside 2 to 4 are treated as one channel.
channel_formats formats_of(int32_t channels) noexcept {
	switch(channels) {
		case 2:
			return { GL_RG8, GL_RG };
		case 3:
			return { GL_RGB8, GL_RGB };
		case 4:
			return { GL_RGBA8, GL_RGBA };
		default:
			return { GL_R8, GL_RED };
	}
}

int32_t usable_channels(int32_t channels) noexcept {
	return channels >= 1 && channels <= 4 ? channels : 1;
}

// The name with what follows its last "." replaced by `extension`; a name whose last component has
// no "." stays as it is.
native_string with_extension(native_string_view name, native_string_view extension) {
	// The separator test keeps a dot in a folder name from being taken for the extension's:
	// "a.b\c" stays as it is, while "a.b\c.tga" becomes "a.b\c.dds".
	auto const dot = name.rfind('.');
	auto const separator = name.find_last_of("\\/");
	if(dot == native_string_view::npos || (separator != native_string_view::npos && separator > dot))
		return native_string(name);
	return native_string(name.substr(0, dot + 1)) + native_string(extension);
}

// Zeroes the caller's handle after deleting, so a second call on the same variable does nothing.
// Copies of the handle held elsewhere become stale.
void delete_texture(uint32_t& handle) {
	if(handle != 0) {
		GLuint h = handle;
		glDeleteTextures(1, &h);
		handle = 0;
	}
}

// Returns false both when there is no DDS file and when there is one that gives no texture;
// `present` is set only in the second case, which lets the caller tell them apart. The slot is
// written only on success, so after a failure the caller can go on to another form.
bool try_dds_form(native_string_view file_name, fs::folder const& root, texture_slot& slot, bool keep_data,
	bool& present) {
	auto const file = fs::open_file(root, with_extension(file_name, "dds"));
	if(!file)
		return false;
	present = true;
	auto const contents = file->contents();
	int32_t w = 0;
	int32_t h = 0;
	uint32_t const texture = load_dds_image(contents.data, size_t(contents.file_size), w, h, 0);
	if(texture == 0)
		return false;
	slot.handle = texture;
	slot.width = w;
	slot.height = h;
	slot.channels = 4;
	slot.loaded = 1;
	slot.data.clear();
	if(keep_data) {
		// The pixels are read back from GL instead of from the file, so compressed and
		// uncompressed files alike end up as four bytes per pixel. A 64 x 32 image takes 8192
		// bytes.
		slot.data.resize(size_t(w) * size_t(h) * 4);
		glGetTextureImage(texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(slot.data.size()), slot.data.data());
	}
	return true;
}

} // namespace

// Parses the DDS data and uploads its levels into a new texture that the caller must delete.
// Returns 0 if the data is refused or GL gives no name; width and height are left untouched in the
// first case but already set in the second. It leaves nothing bound to GL_TEXTURE_2D on the active
// unit, so a caller relying on an earlier binding must bind again.
uint32_t load_dds_image(void const* data, size_t size, int32_t& width, int32_t& height, uint32_t flags) {
	auto const parsed = parse_dds(data, size);
	if(!parsed.ok())
		return 0;
	auto const& layout = parsed.layout;
	width = layout.width;
	height = layout.height;

	GLuint texture = 0;
	glGenTextures(1, &texture);
	if(texture == 0)
		return 0;
	glBindTexture(GL_TEXTURE_2D, texture);
	bool const mipmapped = layout.level_count > 1;
	GLint const wrap = (flags & texture_repeat) != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	// A mipmap filter is chosen only when the file brings more than one level, since no levels are
	// generated here.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, wrap);
	// A chain that stops short of 1 x 1 is complete only when sampling stops at its last level.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
	// Levels count from 0, so a file with four levels stops at level 3, and one with a single
	// level at 0.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(layout.level_count - 1));

	auto const* bytes = static_cast<uint8_t const*>(data);
	if(is_compressed(layout.format)) {
		GLenum const format = compressed_format(layout.format);
		for(uint32_t i = 0; i < layout.level_count; ++i) {
			auto const& level = layout.levels[i];
			glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), format, level.width, level.height, 0, GLsizei(level.size),
				bytes + level.offset);
		}
	} else {
		// The converted levels share one buffer with its own offsets, so `level.offset`, which
		// refers to the file's bytes, does not apply here. The width and height of each level
		// still do.
		auto const pixels = convert_dds_levels(layout, data);
		GLenum const format = layout.converted_pixel_size() == 3 ? GL_RGB : GL_RGBA;
		for(uint32_t i = 0; i < layout.level_count; ++i) {
			auto const& level = layout.levels[i];
			glTexImage2D(GL_TEXTURE_2D, GLint(i), GLint(format), level.width, level.height, 0, format, GL_UNSIGNED_BYTE,
				pixels.data() + converted_level_offset(layout, i));
		}
	}
	glBindTexture(GL_TEXTURE_2D, 0);
	return texture;
}

// These texts are fitted into the brackets of the message in report_unreadable_texture, so they
// read as fragments without a full stop. The last return covers a value outside the enumeration.
std::string_view texture_failure_text(texture_failure why) noexcept {
	switch(why) {
		case texture_failure::none:
			return "read";
		case texture_failure::missing:
			return "missing";
		case texture_failure::empty:
			return "empty";
		case texture_failure::unreadable:
			return "not in a form it can be read in";
		case texture_failure::unusable:
			return "too small for what it holds";
		case texture_failure::no_texture:
			return "no texture could be made of it";
	}
	return "not read";
}

texture_result load_dds_texture(fs::folder const& folder, native_string_view file_name, uint32_t flags) {
	auto const file = fs::open_file(folder, file_name);
	if(!file)
		return { 0, texture_failure::missing };
	auto const bytes = file->contents();
	if(!bytes.data || bytes.file_size <= 0)
		return { 0, texture_failure::empty };
	// load_dds_image parses the data again, but its 0 does not say why it failed. Checking here
	// first separates a file that cannot be read from a texture that GL could not make.
	if(!parse_dds(bytes.data, size_t(bytes.file_size)).ok())
		return { 0, texture_failure::unreadable };
	int32_t width = 0;
	int32_t height = 0;
	uint32_t const texture = load_dds_image(bytes.data, size_t(bytes.file_size), width, height, flags);
	return { texture, texture != 0 ? texture_failure::none : texture_failure::no_texture };
}

void report_unreadable_texture(std::string_view name, texture_failure why) {
	auto const text = texture_failure_text(why);
	// A string_view need not end in a null character, so each text is passed with its length as
	// the precision.
	std::fprintf(stderr, "Texture %.*s could not be read (%.*s): a neutral texture is drawn instead\n", int(name.size()),
		name.data(), int(text.size()), text.data());
}

uint32_t make_neutral_texture(std::array<uint8_t, 4> rgba) {
	return make_gl_texture(rgba.data(), 1, 1, 4);
}

// Makes a texture of one level with immutable storage: its contents can be replaced later, its
// size and format cannot. Null data is allowed and leaves the contents undefined until something
// is uploaded. Dimensions below 1 or a channel count outside 1 to 4 give 0. Sampling parameters
// stay at GL's defaults, so callers set their own.
uint32_t make_gl_texture(uint8_t const* data, int32_t width, int32_t height, int32_t channels) {
	if(width <= 0 || height <= 0 || channels < 1 || channels > 4)
		return 0;
	GLuint texture = 0;
	glGenTextures(1, &texture);
	if(texture == 0)
		return 0;
	auto const f = formats_of(channels);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexStorage2D(GL_TEXTURE_2D, 1, f.sized, width, height);
	if(data)
		glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, f.pixel, GL_UNSIGNED_BYTE, data);
	glBindTexture(GL_TEXTURE_2D, 0);
	return texture;
}

void set_texture_parameters(uint32_t handle, uint32_t target, uint32_t filter, uint32_t wrap) {
	glBindTexture(target, handle);
	// GL accepts mipmap filters for minification only, so magnification falls back to linear here.
	// In the other branch the given filter applies to magnification, and minification is always
	// nearest.
	if(filter == GL_LINEAR_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_LINEAR) {
		glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(filter));
		glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glGenerateMipmap(target);
	} else {
		glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(filter));
		glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	}
	glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(wrap));
	glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(wrap));
	glBindTexture(target, 0);
}

// Tries the forms of a file in a fixed order: for "a.tga" first "a.dds", then "a.tga" itself, then
// "a.png". The first file found among the last two decides the result, so an undecodable "a.tga"
// fails without a look at "a.png". A name of four characters or fewer is tried only as it stands.
uint32_t load_texture_slot(native_string_view file_name, fs::folder const& root, texture_slot& slot, bool keep_data,
	texture_failure* why) {
	// Marked before any attempt, so a failure counts as loaded too: callers that test this mark do
	// not search the disk again on every draw.
	slot.loaded = 1;
	slot.unreadable = 0;
	// `why` may be null and is written only on failure, so a caller has to initialise it. The
	// slot's handle is not changed here.
	auto fail = [&](texture_failure f) -> uint32_t {
		if(why)
			*why = f;
		return 0;
	};
	bool const has_extension = file_name.size() > 4;
	// A DDS form that is there but refused counts as unreadable when no other form loads.
	bool dds_present = false;
	if(has_extension && try_dds_form(file_name, root, slot, keep_data, dds_present))
		return slot.handle;

	auto file = fs::open_file(root, file_name);
	if(!file && has_extension)
		file = fs::open_file(root, with_extension(file_name, "png"));
	if(!file)
		return fail(dds_present ? texture_failure::unreadable : texture_failure::missing);
	auto const contents = file->contents();
	if(!contents.data || contents.file_size <= 0)
		return fail(texture_failure::empty);
	auto const image = decode_image_rgba(contents.data, size_t(contents.file_size));
	// Data the decoder refuses gives no texture, not a texture without storage.
	if(!image.pixels())
		return fail(texture_failure::unreadable);
	uint32_t const texture = make_gl_texture(image.pixels(), image.width, image.height, 4);
	if(texture == 0)
		return fail(texture_failure::no_texture);
	// These calls take the texture by name and need an existing object. A name from glGenTextures
	// becomes one when first bound, which make_gl_texture has done by now.
	glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	slot.handle = texture;
	slot.width = image.width;
	slot.height = image.height;
	slot.channels = 4;
	if(keep_data)
		slot.data.assign(image.pixels(), image.pixels() + size_t(image.width) * size_t(image.height) * 4);
	else
		slot.data.clear();
	return texture;
}

namespace {

// The tables were built for another state than the current one (or not at all).
bool tables_stale(sys::state const& state) {
	auto const& tables = state.gl_data.textures;
	auto const& c = state.container;
	return !tables.built || tables.built_identities != c.national_identity_size()
		|| tables.built_governments != c.government_type_size() || tables.asset_count != state.ui_definitions.textures.size()
		|| tables.built_scenario != state.scenario_checksum;
}

} // namespace

// Texture ids start at 1: id 1 is the first name in the definitions, and 0 means no texture. The
// file is loaded on the first request and its handle is returned from then on. The handle belongs
// to the slot, so callers must not delete it or keep it past a rebuild or release.
uint32_t texture_handle_of(sys::state& state, uint32_t texture_id, bool keep_data) {
	if(texture_id == 0)
		return 0;
	if(tables_stale(state))
		rebuild_texture_tables(state);
	auto& tables = state.gl_data.textures;
	auto const& names = state.ui_definitions.textures;
	size_t const index = size_t(texture_id) - 1;
	// Ids past the definitions name no file; ids past the slots have no place to load into.
	if(index >= names.size() || index >= tables.asset_count || index >= tables.slots.size())
		return 0;
	auto& slot = tables.slots[index];
	// The texture names are UTF-8 text keys, the native form of a file name.
	auto const name = state.to_string_view(dcon::text_key(names[index]));
	if(slot.loaded) {
		// Pixels asked for after a load that dropped them (a masked sprite drawn before it is hit
		// tested): read once more, keeping them, for the GL texture already made. The slot's mark
		// 2 says that this was tried, so a file that no longer reads is not opened again.
		if(keep_data && slot.loaded == 1 && slot.handle != 0 && slot.data.empty()) {
			slot.loaded = 2;
			texture_slot again;
			if(load_texture_slot(name, fs::root_folder(state.file_roots), again, true, nullptr) != 0) {
				// The pixels are kept only if they match the size of the texture already made, so
				// that a position in one means the same in the other. The second GL texture was a
				// by-product and is deleted either way.
				if(again.width == slot.width && again.height == slot.height) {
					slot.data = std::move(again.data);
					slot.channels = again.channels;
				}
				delete_texture(again.handle);
			}
		}
		return slot.handle;
	}
	texture_failure why = texture_failure::none;
	if(uint32_t const texture = load_texture_slot(name, fs::root_folder(state.file_roots), slot, keep_data, &why); texture != 0)
		return texture;
	// A damaged install: the sprite shows as a grey square instead of the black one of no texture,
	// and the file is named once.
	if(index < tables.reported_unreadable.size() && !tables.reported_unreadable[index]) {
		tables.reported_unreadable[index] = 1;
		report_unreadable_texture(name, why);
	}
	static constexpr std::array<uint8_t, 4> grey = { 128, 128, 128, 255 };
	slot.unreadable = 1;
	// The grey texture is stored like a loaded one, so later requests return it through the early
	// exit above and never open the file again.
	slot.handle = make_neutral_texture(grey);
	slot.width = 1;
	slot.height = 1;
	slot.channels = 4;
	if(keep_data)
		slot.data.assign(grey.begin(), grey.end());
	else
		slot.data.clear();
	return slot.handle;
}

// Deletes every slot's texture and lays the slots out anew: first one per defined texture, then a
// row of flag types for each identity value. Handles handed out earlier are invalid afterwards. It
// loads no files itself, but needs the GL context for the deletions.
void rebuild_texture_tables(sys::state& state) {
	auto& tables = state.gl_data.textures;
	auto const& c = state.container;

	// After a load the flag slots belong to other identities, and the definitions may name other
	// files: every slot starts afresh and loads again on first use.
	for(auto& slot : tables.slots)
		delete_texture(slot.handle);
	tables.slots.clear();
	uint32_t const assets = uint32_t(state.ui_definitions.textures.size());

	// The plain flag, every government's and every identity's override (stored plus one).
	std::array<bool, flag_type_count> used{};
	// Type 0 is always in use, because flag_texture_handle falls back to it and needs a position
	// for it.
	used[0] = true;
	for(auto g : c.government_type_range()) {
		uint8_t const type = c.government_type.flag[g];
		if(type < flag_type_count) // a damaged file can hold any byte
			used[type] = true;
	}
	auto const& overrides = c.national_identity.government_flag_type;
	uint32_t const override_keys = std::min<uint32_t>(overrides.key_count(), c.government_type_size());
	for(auto i : c.national_identity_range()) {
		for(uint32_t k = 1; k <= override_keys; ++k) {
			// An override of 0 means none, and a stored 3 marks type 2 as used. The range check
			// keeps a stray byte from writing outside the array.
			uint8_t const v = overrides.get(i, dcon::government_type_id(uint8_t(k)));
			if(v > 0 && size_t(v - 1) < flag_type_count)
				used[v - 1] = true;
		}
	}
	tables.flag_types.clear();
	// Only used types get a position, which keeps the rows short. If just types 0 and 2 are in
	// use, they take positions 0 and 1, and type 1 keeps the mark for no position.
	tables.flag_type_map.fill(no_flag_position);
	for(size_t t = 0; t < flag_type_count; ++t) {
		if(used[t]) {
			tables.flag_type_map[t] = uint8_t(tables.flag_types.size());
			tables.flag_types.push_back(uint8_t(t));
		}
	}

	tables.asset_count = assets;
	if(tables.reported_unreadable.size() != assets)
		tables.reported_unreadable.assign(assets, 0);
	tables.built_identities = c.national_identity_size();
	tables.built_governments = c.government_type_size();
	tables.built_scenario = state.scenario_checksum;
	// The extra row leaves room for an id value equal to the identity count, whose last type is
	// then exactly the last slot.
	size_t const flag_slots = (size_t(tables.built_identities) + 1) * tables.flag_types.size();
	tables.slots.resize(size_t(assets) + flag_slots);
	tables.built = 1;
}

void release_textures(sys::state& state) {
	auto& tables = state.gl_data.textures;
	for(auto& slot : tables.slots)
		delete_texture(slot.handle);
	tables.slots.clear();
	tables.asset_count = 0;
	// Clearing this mark makes the tables stale, so the next request rebuilds them rather than
	// indexing into the emptied slots.
	tables.built = 0;
}

// Finds the flag's slot and, on first use, loads its file. The rebuild has to come before the type
// and slot lookups, since both read the tables it fills. Unlike the sprites, a flag without a
// readable file gets no grey texture and no message: the result is 0.
uint32_t flag_texture_handle(sys::state& state, dcon::national_identity_id identity, uint8_t flag_type) {
	auto& tables = state.gl_data.textures;
	auto const& c = state.container;
	if(tables_stale(state))
		rebuild_texture_tables(state);
	if(!identity || uint32_t(identity.index()) >= c.national_identity_size())
		return 0;

	dcon::national_identity_id shown = identity;
	// A nation under a masquerade shows the other identity's flag. From here on the slot and the
	// file name both follow `shown`, so the two identities share one texture. A mask outside the
	// identity range is ignored.
	if(auto const holder = c.identity_holder.nation[identity]; holder) {
		if(auto const mask = c.nation.masquerade_identity[holder]; mask && uint32_t(mask.index()) < c.national_identity_size())
			shown = mask;
	}
	// A type in no use has no slot of its own: it shows the plain flag.
	uint8_t type = flag_type;
	if(type >= flag_type_count || tables.flag_type_map[type] == no_flag_position)
		type = 0;
	// With 100 textures, four used types, identity value 5 and type position 2, the slot is 100 +
	// 5 * 4 + 2 = 122.
	size_t const slot_index = size_t(tables.asset_count) + size_t(shown.value) * tables.flag_types.size()
		+ size_t(tables.flag_type_map[type]);
	if(slot_index >= tables.slots.size())
		return 0;
	auto& slot = tables.slots[slot_index];
	if(slot.loaded)
		return slot.handle;

	uint32_t const code = c.national_identity.identifying_int[shown];
	// The tag's three characters are packed with the first in the highest byte: 0x454E47 gives
	// "ENG".
	char const tag_bytes[3] = { char((code >> 16) & 0xFF), char((code >> 8) & 0xFF), char(code & 0xFF) };
	auto const tag = text::win1250_to_wide(std::string_view(tag_bytes, 3));
	native_string const folder = "gfx\\flags\\";
	native_string const with_suffix = folder + tag + ogl::flag_type_suffix(type);
	native_string const plain = folder + tag;
	auto const root = fs::root_folder(state.file_roots);
	// The flag for the type is preferred over the plain one, whatever its format.
	// load_texture_slot also looks for a DDS form of each name. The first attempt already marks
	// the slot as loaded, so if all names fail, later calls return 0 without searching again.
	for(auto const& name : { with_suffix + ".png", with_suffix + ".tga", plain + ".png", plain + ".tga" }) {
		if(uint32_t const texture = load_texture_slot(name, root, slot, false); texture != 0)
			return texture;
	}
	return 0;
}

// A negative size counts as 0, for which handle() makes no texture, and a channel count outside 1
// to 4 becomes 1.
byte_texture::byte_texture(int32_t size, int32_t channels)
	: texel_count(std::max(size, 0)), channel_count(usable_channels(channels)) {
	data.resize(size_t(texel_count) * size_t(channel_count));
}

byte_texture::~byte_texture() {
	release();
}

byte_texture::byte_texture(byte_texture&& other) noexcept
	: data(std::move(other.data)), data_updated(other.data_updated), texture(other.texture),
	  texel_count(other.texel_count), channel_count(other.channel_count) {
	// The source gives up its texture, otherwise its destructor would delete the one now owned
	// here.
	other.texture = 0;
	other.data_updated = 0;
}

byte_texture& byte_texture::operator=(byte_texture&& other) noexcept {
	if(this != &other) {
		// The old texture must be deleted before its handle is overwritten, or it would be lost.
		release();
		data = std::move(other.data);
		data_updated = other.data_updated;
		texture = other.texture;
		texel_count = other.texel_count;
		channel_count = other.channel_count;
		other.texture = 0;
		other.data_updated = 0;
	}
	return *this;
}

// Frees only the GL texture. The bytes stay, and the next handle() call makes a new texture and
// uploads them again.
void byte_texture::release() {
	delete_texture(texture);
}

// Makes the texture on first use, as a single row of texel_count texels, and uploads changed data
// before returning it. Whoever changes `data` must set data_updated, or the old contents stay on
// screen. It needs a current GL context.
uint32_t byte_texture::handle() {
	if(texel_count == 0)
		return 0;
	auto const f = formats_of(channel_count);
	if(texture == 0) {
		GLuint t = 0;
		glGenTextures(1, &t);
		if(t == 0)
			return 0;
		glBindTexture(GL_TEXTURE_2D, t);
		glTexStorage2D(GL_TEXTURE_2D, 1, f.sized, texel_count, 1);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		glBindTexture(GL_TEXTURE_2D, 0);
		texture = t;
		data_updated = 1; // the new storage holds nothing yet
	}
	// The buffer may have been resized by its user; only a whole row is uploaded.
	if(data_updated && data.size() >= size_t(texel_count) * size_t(channel_count)) {
		glTextureSubImage2D(texture, 0, 0, 0, texel_count, 1, f.pixel, GL_UNSIGNED_BYTE, data.data());
		data_updated = 0;
	}
	return texture;
}

} // namespace ogl
