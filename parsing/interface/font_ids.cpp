// Font ids from GUI font names, and the registry of their base names.
#include "parsing/interface/font_ids.hpp"
#include "core/interface/interface_members.hpp"

#include "core/state.hpp"
#include "parsing/interface/ui_definitions_loader.hpp"
#include "platform/ascii.hpp"

namespace text {

namespace {

bool starts_with_ci(std::string_view name, std::string_view lower_prefix) noexcept {
	return name.size() >= lower_prefix.size() && text::equals_lower_ci(name.substr(0, lower_prefix.size()), lower_prefix);
}
// The length test comes first because the unsigned subtraction would wrap for a name shorter than
// the tail.
bool ends_with_ci(std::string_view name, std::string_view lower_tail) noexcept {
	return name.size() >= lower_tail.size() && text::equals_lower_ci(name.substr(name.size() - lower_tail.size()), lower_tail);
}

} // namespace

// The first run of digits wins over the name table: "arial_14_2" gives 14, while "tooltip_font"
// without digits gives 16. A name with neither gets 14.
uint32_t font_size_from_name(std::string_view name) {
	auto const first_digit = name.find_first_of("0123456789");
	if(first_digit != std::string_view::npos) {
		uint64_t v = 0;
		for(size_t i = first_digit; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
			v = v * 10 + uint64_t(name[i] - '0');
			// Checked after each digit, so the 64-bit sum cannot overflow however long the run is.
			if(v > UINT32_MAX)
				return 0;
		}
		return uint32_t(v);
	}
	struct named_size {
		std::string_view prefix;
		uint32_t size;
	};
	static constexpr named_size sizes[] = {
		{ "fps_font", 14 }, { "tooltip_font", 16 }, { "frangoth_bold", 18 }, { "impact_small", 24 },
		{ "old_english", 50 }, { "timefont", 24 }, { "pem_title", 42 },
	};
	for(auto const& s : sizes) {
		if(starts_with_ci(name, s.prefix))
			return s.size;
	}
	return 14;
}

int32_t font_kind_from_name(std::string_view name) {
	struct named_kind {
		std::string_view prefix;
		int32_t kind;
	};
	static constexpr named_kind kinds[] = {
		{ "arial", 1 }, { "fps", 1 }, { "main", 2 }, { "tooltip", 1 }, { "frangoth", 2 }, { "garamond", 2 },
		{ "impact", 2 }, { "old", 2 }, { "timefont", 1 }, { "pem", 2 },
	};
	for(auto const& k : kinds) {
		if(starts_with_ci(name, k.prefix))
			return k.kind;
	}
	return 1;
}

std::string font_base_name(std::string_view name) {
	// The id's bold bit carries this weight, so "arial12_black" and "arial12" share the base
	// "arial12". With the longer tail, "arial12_black_bold" becomes "arial12_bold".
	if(ends_with_ci(name, "_black"))
		return std::string(name.substr(0, name.size() - 6));
	if(ends_with_ci(name, "_black_bold"))
		return std::string(name.substr(0, name.size() - 11)) + "_bold";
	return std::string(name);
}

namespace {

font_id register_font(sys::state& state, std::string_view name, std::string_view base_prefix) {
	uint32_t const size = font_size_from_name(name) & 0x3F;
	uint32_t const bold = ends_with_ci(name, "_bl") || ends_with_ci(name, "black") || ends_with_ci(name, "black_bold") ? 0x40 : 0;
	uint32_t const kind = font_kind_from_name(name) == 2 ? 0x80 : 0;
	// "garamond_24" has size 24 (0x18) and kind 2 (0x80), so its low byte is 0x98. If another base
	// name holds that id, the next variant tried is 0x198.
	uint32_t const low = size | bold | kind;
	auto const base = state.add_key_utf8(std::string(base_prefix) + font_base_name(name));
	auto& registry = state.font_collection.font_names;
	// 256 variants per low byte; when every one is taken by other names the last one is shared
	// rather than searching for ever.
	for(uint32_t v = 0; v < 256; ++v) {
		uint32_t const candidate = low | (v << 8);
		// The probe ends at the first free variant or at the one holding the same base, so a name
		// finds its earlier id again as long as registry entries stay in place.
		auto const it = registry.find(candidate);
		if(it == registry.end()) {
			registry.emplace(candidate, base.value);
			return font_id(candidate);
		}
		if(it->second == base.value)
			return font_id(candidate);
	}
	return font_id(low | 0xFF00);
}

} // namespace

font_id name_to_font_id(sys::state& state, std::string_view name) {
	return register_font(state, name, {});
}

// Size, weight and kind come from the bare name; the prefix goes only into the base, so a game
// font of the same name has the same low byte but competes for a different variant.
font_id program_font_id(sys::state& state, std::string_view name) {
	return register_font(state, name, ui::world_interface_texture_prefix);
}

} // namespace text
