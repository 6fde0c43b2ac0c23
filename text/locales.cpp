// Reading the locale folders and choosing the current locale.
#include "text/locales.hpp"

#include <hb.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/interface/interface_members.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "parsing/interface/locale_file.hpp"
#include "text/fonts.hpp"
#include "text/localisation.hpp"

namespace text {

namespace {

// The column holds bytes, so the characters are viewed as uint8_t; locale_string makes the
// opposite cast. The length travels with the span, and no terminator is added.
template<typename Column>
void store_string(Column& column, dcon::locale_id locale, std::string_view text) {
	column.assign(locale, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(text.data()), text.size()));
}

template<typename Column>
void store_tags(Column& column, dcon::locale_id locale, std::vector<uint32_t> const& tags) {
	column.assign(locale, std::span<uint32_t const>(tags.data(), tags.size()));
}

// Both separators count: "assets/localisation/en-US" gives "en-US", a path without a separator is
// returned whole, and one ending in a separator gives an empty name. The result points into
// `path`, which must outlive it.
std::string_view last_component(std::string_view path) noexcept {
	auto const cut = path.find_last_of("/\\");
	return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Goes through the same reader as a locale.txt, so all values but the script are the parser's
// defaults. The name "en-US" is one choose_locale looks for, and localisation_column gives it
// column 1.
dcon::locale_id make_default_locale(sys::state& state) {
	static constexpr std::string_view text = "script = Latn\n";
	return read_locale_definition(state, "en-US", text.data(), text.data() + text.size());
}

} // namespace

dcon::locale_id read_locale_definition(sys::state& state, std::string_view folder_name, char const* begin, char const* end) {
	parsers::error_handler refused;
	return read_locale_definition(state, folder_name, begin, end, refused);
}

dcon::locale_id read_locale_definition(sys::state& state, std::string_view folder_name, char const* begin, char const* end,
	parsers::error_handler& refused) {
	auto& c = state.container;
	// Tested before parsing, so a full container costs no work and no locale is left half filled.
	if(c.locale_size() >= max_locales)
		return dcon::locale_id{};
	parsers::token_generator gen(begin, end);
	// Two handlers keep two kinds of message apart: what goes to `dropped` ends with this call,
	// while `refused` belongs to the caller, who may print it.
	parsers::error_handler dropped(refused.file_name);
	auto const parsed = parsers::parse_locale_definition(gen, dropped, refused);
	auto const id = c.create_locale();
	if(!id)
		return id;
	c.locale.native_rtl.set(id, parsed.rtl);
	c.locale.prevent_letterspace.set(id, parsed.prevent_map_letterspacing);
	// HarfBuzz reads a four-letter ISO 15924 tag, so "Latn" becomes HB_SCRIPT_LATIN. The length is
	// passed along, so the name needs no terminator.
	c.locale.hb_script[id] = uint32_t(hb_script_from_string(parsed.script_name.data(), int(parsed.script_name.size())));
	c.locale.grammatical_gender_mode[id] = uint16_t(parsed.gender_mode);
	store_string(c.locale.display_name, id, parsed.display_name);
	// The name is the folder's, not a value of the file: choose_locale compares it with the
	// setting, and the localisation loader uses it again as the folder of the locale's own tables.
	store_string(c.locale.locale_name, id, folder_name);
	store_string(c.locale.fallback, id, parsed.fallback);
	store_string(c.locale.body_font, id, parsed.body_font);
	store_string(c.locale.header_font, id, parsed.header_font);
	store_string(c.locale.map_font, id, parsed.map_font);
	store_tags(c.locale.body_font_features, id, parsed.body_features);
	store_tags(c.locale.header_font_features, id, parsed.header_features);
	store_tags(c.locale.map_font_features, id, parsed.map_features);
	return id;
}

void read_locales(sys::state& state, fs::folder const& localisation) {
	uint32_t skipped = 0;
	for(auto const& folder : fs::list_folders(localisation)) {
		auto const file = fs::open_file(folder, "locale.txt");
		if(!file)
			continue;
		// Tested after the file was opened, so that only folders with a locale.txt count as
		// skipped. The loop goes on to count them all: from an empty container, 2003 such folders
		// give 2000 locales and 3 skipped.
		if(state.container.locale_size() >= max_locales) {
			++skipped;
			continue;
		}
		auto const bytes = file->contents();
		parsers::error_handler refused(report_path(folder.relative_path) + "/locale.txt");
		(void)read_locale_definition(state, last_component(folder.relative_path), bytes.data, bytes.data + bytes.file_size, refused);
		if(!refused.errors().empty())
			std::fwrite(refused.errors().data(), 1, refused.errors().size(), stderr);
	}
	if(skipped != 0)
		std::fprintf(stderr, "%u locale folders past the first %u were skipped\n", skipped, max_locales);
	// The whole container is asked, so locales made before this call also prevent the default one.
	if(state.container.locale_size() == 0)
		(void)make_default_locale(state);
}

void read_locales(sys::state& state) {
	read_locales(state, content_localisation_folders(state).assets);
}

dcon::locale_id choose_locale(sys::state const& state) {
	auto const& c = state.container;
	auto const& stored = state.user_settings.locale;
	// A name that fills the array has no 0 byte after it, so the search for the end is bounded by
	// the array's size.
	std::string_view const wanted(stored.data(), strnlen(stored.data(), stored.size()));
	for(auto const l : c.locale_range())
		if(locale_string(state, c.locale.locale_name, l) == wanted)
			return l;
	for(auto const l : c.locale_range()) {
		auto const name = locale_string(state, c.locale.locale_name, l);
		if(name == "en-US" || name == "en_US")
			return l;
	}
	return c.locale_size() != 0 ? dcon::locale_id::from_index(0) : dcon::locale_id{};
}

void make_locale_current(sys::state& state, dcon::locale_id locale, fs::folder const& localisation) {
	// An invalid id changes nothing: the current locale and its texts stay.
	if(!state.container.locale_is_valid(locale))
		return;
	state.font_collection.current_locale = locale;
	auto folders = content_localisation_folders(state);
	// Only this folder is replaced by the caller's; the others still come from the state's file
	// roots.
	folders.assets = localisation;
	load_locale_localisation(state, locale, folders);
}

void make_locale_current(sys::state& state, dcon::locale_id locale) {
	make_locale_current(state, locale, content_localisation_folders(state).assets);
}

void start_locale(sys::state& state) {
	if(state.container.locale_size() == 0)
		read_locales(state);
	// A locale that is already current is kept, so loading a scenario does not return the player
	// to the one in the settings.
	auto locale = current_locale(state);
	if(!state.container.locale_is_valid(locale))
		locale = choose_locale(state);
	// Its fonts, line-break rules and texts.
	load_locale_fonts(state, locale);
}

dcon::locale_id current_locale(sys::state const& state) noexcept {
	return state.font_collection.current_locale;
}

// Stamps taken before and after a reload of the texts differ, because load_locale_localisation
// raises localisation_changes. The loads are relaxed: they give the counters' values but put no
// order on reads of the texts themselves.
text_stamp current_text_stamp(sys::state const& state) noexcept {
	return text_stamp{state.font_collection.current_locale, state.load_generation.load(std::memory_order_relaxed),
		state.localisation_changes.load(std::memory_order_relaxed)};
}

} // namespace text
