// Localisation tables: the state as the line readers' sink, and the load order of the tables.
#include "text/localisation.hpp"

#include <cstdio>

#include "core/state.hpp"
#include "parsing/interface/csv_localisation.hpp"
#include "parsing/interface/ui_definitions_loader.hpp"
#include "text/locales.hpp"

namespace text {

namespace {

// Hands each call to the state without asking whether the key already has a text, so the order in
// which tables are read decides which text is set last. Keys cross this interface as plain
// integers and are wrapped again in set_localised_text.
class state_sink final : public parsers::localisation_sink {
public:
	explicit state_sink(sys::state& s) : s(s) { }
	uint32_t add_key_utf8(std::string_view t) override { return s.add_key_utf8(t).value; }
	uint32_t add_key_win1252(std::string_view t) override { return s.add_key_win1252(t).value; }
	uint32_t add_locale_data_utf8(std::string_view t) override { return s.add_locale_data_utf8(t); }
	uint32_t add_locale_data_win1252(std::string_view t) override { return s.add_locale_data_win1252(t); }
	void set_localised_text(uint32_t key, uint32_t offset) override { s.set_localised_text(dcon::text_key{ key }, offset); }

private:
	sys::state& s;
};

// The program's own tables: a key that has a text keeps it, and its line adds nothing to the buffer.
class filling_sink final : public parsers::localisation_sink {
public:
	explicit filling_sink(sys::state& s) : s(s) { }
	// The key has to be added before its text: this call sets has_text, which the two data
	// functions and set_localised_text then rely on for the same line.
	uint32_t add_key_utf8(std::string_view t) override { return note(s.add_key_utf8(t)); }
	uint32_t add_key_win1252(std::string_view t) override { return note(s.add_key_win1252(t)); }
	// The 0 returned for a skipped text is never stored, since set_localised_text tests the same
	// flag.
	uint32_t add_locale_data_utf8(std::string_view t) override { return has_text ? 0 : s.add_locale_data_utf8(t); }
	uint32_t add_locale_data_win1252(std::string_view t) override { return has_text ? 0 : s.add_locale_data_win1252(t); }
	void set_localised_text(uint32_t key, uint32_t offset) override {
		if(!has_text)
			s.set_localised_text(dcon::text_key{ key }, offset);
	}

private:
	uint32_t note(dcon::text_key key) {
		// Asks the live index, so texts filled in by earlier lines count too: of two lines for one
		// key in the program's tables, the first is kept.
		has_text = s.localised_text_index.contains(key);
		return key.value;
	}
	sys::state& s;
	bool has_text = false;
};

// Counts within [from, to). A "\r\n" ending counts once, a lone '\r' not at all.
int32_t line_feeds(char const* from, char const* to) noexcept {
	int32_t n = 0;
	for(; from < to; ++from)
		n += *from == '\n' ? 1 : 0;
	return n;
}

void read_table(parsers::localisation_sink& sink, char const* begin, char const* end, bool utf8, int32_t column,
	parsers::error_handler* errors) {
	parsers::localisation_line_context context{ sink, &column, errors, 1 };
	char const* position = begin;
	while(position < end) {
		char const* const next = utf8 ? parsers::split_localisation_line_utf8(position, end, context)
		                              : parsers::split_localisation_line_1252(position, end, context);
		// The line of the next table line: comment and blank lines skipped on the way count too.
		context.line += line_feeds(position, next);
		position = next;
	}
}

// Reads every table of the folder through the sink, each refused text reported on standard error
// by the table's path and line; with `program`, the tables below the program's assets folder are
// left out (they are read apart, filling only).
template<typename Sink>
void read_folder_tables(sys::state& state, fs::folder const& folder, bool utf8, int32_t column, native_string_view program) {
	// The closing "/" keeps a sibling such as "assets2" from matching "assets". An empty prefix
	// stands for no exclusion and must be tested apart, as every path starts with an empty string.
	native_string const program_prefix = program.empty() ? native_string() : native_string(program) + "/";
	for(auto const& found : fs::list_files(folder, ".csv")) {
		if(!program_prefix.empty() && found.path().starts_with(program_prefix))
			continue;
		auto const file = found.open();
		if(!file)
			continue;
		auto const bytes = file->contents();
		parsers::error_handler errors(report_path(folder.relative_path) + "/" + found.name());
		// A sink and an error handler for each table: no has_text is carried over from another
		// file, and messages are written under the path of the table they concern.
		Sink sink(state);
		read_table(sink, bytes.data, bytes.data + bytes.file_size, utf8, column, &errors);
		if(!errors.errors().empty())
			std::fwrite(errors.errors().data(), 1, errors.errors().size(), stderr);
	}
}

void read_tables(sys::state& state, fs::folder const& folder, bool utf8, int32_t column, native_string_view program = {}) {
	read_folder_tables<state_sink>(state, folder, utf8, column, program);
}

void fill_from_tables(sys::state& state, fs::folder const& folder, bool utf8, int32_t column) {
	// No file system and no path is what content_localisation_folders gives when the program has
	// no assets folder, so there is nothing to list.
	if(folder.parent_system == nullptr && folder.relative_path.empty())
		return;
	// No program prefix is passed: these are the program's own tables, and excluding them would
	// leave nothing to read.
	read_folder_tables<filling_sink>(state, folder, utf8, column, {});
}

// A locale name names a folder of its own: never a path.
bool usable_folder_name(std::string_view name) noexcept {
	// The name may be a fallback, which is free text from a locale.txt. "en-US" passes, while
	// "../x" is refused for its slash and ".." by name, so the folder made from it stays directly
	// below its parent.
	if(name.empty() || name == "." || name == "..")
		return false;
	for(char c : name)
		if(c == '/' || c == '\\' || c == 0)
			return false;
	return true;
}

} // namespace

// Only the first two characters count, and case matters: "en-US" gives 1, "fr-CA" gives 2, "EN"
// and "ja" give 0. A 0 means that the tables have no column for the language, and the loaders then
// leave them out.
int32_t localisation_column(std::string_view name) noexcept {
	if(name.size() < 2)
		return 0;
	static constexpr std::string_view languages[] = { "en", "fr", "de", "pl", "es", "it", "sv", "cs", "hu", "nl", "pt", "ru", "fi" };
	auto const first = name.substr(0, 2);
	for(size_t i = 0; i < std::size(languages); ++i)
		if(first == languages[i])
			return int32_t(i + 1);
	return 0;
}

localisation_folders content_localisation_folders(sys::state const& state) {
	auto const root = fs::root_folder(state.file_roots);
	auto const& program = state.file_roots.assets_folder();
	// With no program folder the path must stay empty: joined regardless, it would become
	// "/localisation" at the root of the disk.
	auto const in_program = [&](native_string const& path) { return fs::folder{ program.empty() ? native_string() : program + path, nullptr }; };
	return localisation_folders{ fs::subfolder(root, "localisation"), fs::subfolder(fs::subfolder(root, "assets"), "localisation"),
		in_program("/localisation"), in_program("/" + native_string(ui::world_interface_folder_name) + "/localisation") };
}

// Without an error handler, refused texts are not reported; the overload below takes one.
void read_localisation_table(sys::state& state, char const* begin, char const* end, bool utf8, int32_t column) {
	state_sink sink(state);
	read_table(sink, begin, end, utf8, column, nullptr);
}

void read_localisation_table(sys::state& state, char const* begin, char const* end, bool utf8, int32_t column,
	parsers::error_handler& errors) {
	state_sink sink(state);
	read_table(sink, begin, end, utf8, column, &errors);
}

// Makes one form of path for messages: "\assets\localisation\de" becomes "assets/localisation/de".
// A path of separators alone becomes empty.
std::string report_path(std::string_view relative) {
	size_t const first = relative.find_first_not_of("/\\");
	std::string path(first == std::string_view::npos ? std::string_view() : relative.substr(first));
	for(char& ch : path)
		if(ch == '\\')
			ch = '/';
	return path;
}

namespace {

// The program's assets folder of a content folder's file system, whose files the content half skips.
native_string_view program_folder_of(fs::folder const& f) {
	// A folder without a file system gives an empty view, which read_folder_tables takes as
	// nothing to leave out.
	return f.parent_system ? native_string_view(f.parent_system->assets_folder()) : native_string_view();
}

// The locale's own folder is read last, so its texts are set after those of the shared tables. The
// shared ones are Windows-1252 with a column for each language; the folder's are UTF-8 with the
// text in column 1. A locale such as "ja", with no shared column, has only its folder.
void load_content_localisation(sys::state& state, std::string_view locale_name, localisation_folders const& folders) {
	if(auto const column = localisation_column(locale_name); column != 0)
		load_game_localisation(state, folders, column);
	if(usable_folder_name(locale_name))
		read_tables(state, fs::subfolder(folders.assets, locale_name), true, 1, program_folder_of(folders.assets));
}

void fill_program_localisation(sys::state& state, std::string_view locale_name, localisation_folders const& folders) {
	auto const column = localisation_column(locale_name);
	// The path is tested before a locale's folder is made below it. program_windows is passed on
	// as it is, because fill_from_tables makes its own test.
	if(!folders.program.relative_path.empty()) {
		if(column != 0)
			fill_from_tables(state, folders.program, false, column);
		if(usable_folder_name(locale_name))
			fill_from_tables(state, fs::subfolder(folders.program, locale_name), true, 1);
	}
	if(column != 0)
		fill_from_tables(state, folders.program_windows, false, column);
}

} // namespace

void load_game_localisation(sys::state& state, localisation_folders const& folders, int32_t column) {
	read_tables(state, folders.game, false, column);
	read_tables(state, folders.assets, false, column, program_folder_of(folders.assets));
}

// The content comes first because filling goes by which keys already have a text. Nothing is
// cleared here, so texts loaded before the call also keep the program's from being used.
void load_localisation(sys::state& state, std::string_view locale_name, localisation_folders const& folders) {
	load_content_localisation(state, locale_name, folders);
	fill_program_localisation(state, locale_name, folders);
}

void load_localisation(sys::state& state, std::string_view locale_name) {
	load_localisation(state, locale_name, content_localisation_folders(state));
}

// Content tables set texts over earlier ones, so the fallback is read first; program tables only
// fill gaps, so there the fallback comes last. A key found in the fallback's content and in the
// program's tables for the locale shows the fallback's content text, since it is set before the
// filling starts.
void load_locale_localisation(sys::state& state, dcon::locale_id locale, localisation_folders const& folders) {
	state.locale_text_buffer.clear();
	// The index holds offsets into the buffer, so both are emptied together. The leading 0 byte
	// keeps offset 0 from being the start of a table's text.
	state.locale_text_buffer.push_back(0);
	state.localised_text_index.clear();
	// Raised before the validity test, because the old texts are gone even when the locale is
	// invalid and nothing replaces them.
	state.localisation_changes.fetch_add(1, std::memory_order_relaxed);
	if(!state.container.locale_is_valid(locale))
		return;
	auto const name = locale_string(state, state.container.locale.locale_name, locale);
	auto const fallback = locale_string(state, state.container.locale.fallback, locale);
	// A locale that names itself as its fallback would only have the same tables read twice.
	bool const has_fallback = !fallback.empty() && fallback != name;
	if(has_fallback)
		load_content_localisation(state, fallback, folders);
	load_content_localisation(state, name, folders);
	// The program's texts of the locale itself before those of its fallback.
	fill_program_localisation(state, name, folders);
	if(has_fallback)
		fill_program_localisation(state, fallback, folders);
}

void load_locale_localisation(sys::state& state, dcon::locale_id locale) {
	load_locale_localisation(state, locale, content_localisation_folders(state));
}

} // namespace text
