// Mod descriptor keys, the dependencies list, and the roots and ignored prefixes a mod adds.
#include "parsing/mods/mod_file.hpp"

#include "parsing/text/block_parser.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"

namespace parsers {
namespace {

// The block frame hands a context to its thunks, but no handler here asks for one, so an empty
// type fills the slot.
struct mod_context { };

void report_unsafe_path(std::string_view text, int32_t line, error_handler& err) {
	err.error_at_line({ "mod folder ", text, " leaves the game folder and is ignored, found on line " }, line);
}

// The last path key wins, and an accepted one also clears an earlier refusal. An empty value
// passes the check and means no folder. The text is stored as written; separators are converted
// only when a root is built.
void set_path(sys::mod_descriptor& m, std::string_view v, error_handler& err, int32_t line) {
	if(is_safe_mod_folder(v)) {
		m.path = std::string(v);
		m.folder_refused = false;
	} else {
		// The later path overrides the earlier one even when refused: no root from a bad descriptor.
		m.path.clear();
		m.folder_refused = true;
		report_unsafe_path(v, line, err);
	}
}
// Unlike path, these keys accumulate: each occurrence appends to one of the two lists.
void add_replace(sys::mod_descriptor& m, std::string_view v, error_handler& err, int32_t line) {
	if(is_safe_mod_folder(v)) {
		m.add_replace_path(v);
	} else {
		m.refused_replace_paths.emplace_back(v);
		report_unsafe_path(v, line, err);
	}
}

void add_dependency(std::vector<std::string>& d, std::string_view v) {
	d.emplace_back(v);
}
inline constexpr auto dependencies_block = make_block<std::vector<std::string>, mod_context>(free_value<&add_dependency>());

std::vector<std::string> parse_dependencies(token_generator& gen, error_handler& err, mod_context& ctx) {
	return parse_block(dependencies_block, gen, err, ctx);
}
// Appends, so a second dependencies group extends the first instead of replacing it.
void add_dependencies(sys::mod_descriptor& m, std::vector<std::string>&& d) {
	m.dependencies.insert(m.dependencies.end(), std::make_move_iterator(d.begin()), std::make_move_iterator(d.end()));
}

inline constexpr auto mod_file_block = make_block<sys::mod_descriptor, mod_context>(field<&sys::mod_descriptor::name>("name"), value<&set_path>("path"),
	value<&add_replace>("replace"), value<&add_replace>("replace_path"), group<&parse_dependencies, &add_dependencies>("dependencies"),
	ignore_value("extend"), ignore_value("user_dir"));

} // namespace

sys::mod_descriptor parse_mod_file(token_generator& gen, error_handler& err) {
	mod_context ctx;
	return parse_file(mod_file_block, gen, err, ctx);
}

std::vector<std::string> parse_mod_dependencies(token_generator& gen, error_handler& err) {
	mod_context ctx;
	return parse_dependencies(gen, err, ctx);
}

// Judges the text alone, without consulting the disk. Empty passes because it stands for no
// folder.
bool is_safe_mod_folder(std::string_view path) {
	if(path.empty())
		return true;
	if(path.front() == '/' || path.front() == '\\')
		return false;
	for(char c : path) {
		// Where char is signed, bytes from 0x80 up would be negative and fail the
		// control-character test, refusing non-ASCII names.
		unsigned char const b = static_cast<unsigned char>(c);
		// ":" makes a drive path; ";" and "?" separate the stored roots text.
		if(b < 0x20 || b == 0x7F || c == ':' || c == ';' || c == '?')
			return false;
	}
	size_t start = 0;
	// Compares whole components: "mod/../x" yields "mod", then ".." and is refused, while "a..b"
	// passes.
	while(start <= path.size()) {
		size_t end = path.find_first_of("/\\", start);
		if(end == std::string_view::npos)
			end = path.size();
		if(path.substr(start, end - start) == "..")
			return false;
		start = end + 1;
	}
	return true;
}

} // namespace parsers

namespace sys {

void mod_descriptor::add_replace_path(std::string_view text) {
	replace_paths.emplace_back(text);
}

// A refused path is stored empty and so gives true here; folder_refused tells the two cases apart.
bool mod_descriptor::folder_exists(fs::file_system const& files) const {
	if(path.empty())
		return true;
	auto const roots = files.roots();
	return roots.empty() || files.names_folder(roots.front() + "\\" + fs::to_backslashes(path));
}

bool mod_descriptor::append_roots(fs::file_system& files) const {
	if(path.empty())
		return true;
	auto const roots = files.roots();
	// Without a first root there is nothing to build on: nothing is added, yet the answer is true.
	if(roots.empty())
		return true;
	std::string const& first = roots.front();
	// The root first: a refused root leaves no prefix of the mod behind.
	if(!files.add_root(first + "\\" + fs::to_backslashes(path)))
		return false;
	for(auto const& r : replace_paths) {
		std::string prefix = first + "\\" + fs::to_backslashes(r);
		// Without the closing backslash, the prefix for "map" would also match a sibling such as
		// "maps".
		if(prefix.back() != '\\')
			prefix += '\\';
		files.add_ignored_path(fs::to_backslashes(prefix));
	}
	return true;
}

} // namespace sys
