// The program's own texts and windows against the names the code writes: every "bramo_" name of the
// sources is a text of the program's English table, a window of its interface files or a define; the
// windows hold the children their classes look up; their texts and sprites are all there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/defines/defines.hpp"
#include "core/interface/gui_element_definition.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "graphics/dds.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/interface/ui_definitions_loader.hpp"
#include "tests/support/libraries.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/dates.hpp"
#include "text/localisation.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"
#include "text/variable_names.hpp"

namespace program_assets_test {

namespace {

namespace fsys = std::filesystem;


// Every string literal "bramo_<letters, digits, _>" of the sources, with the first place that writes it.
std::map<std::string, std::string> names_in_the_code() {
	std::map<std::string, std::string> found;
	std::regex const literal("\"(bramo_[A-Za-z0-9_]+)\"");
	// The engine's libraries: tests, tools, benchmarks and fuzz targets name no text of their own.
	for(auto const& folder : test_support::engine_libraries(ENGINE_SOURCE_DIR)) {
		auto const root = fsys::path(ENGINE_SOURCE_DIR) / folder;
		if(!fsys::is_directory(root))
			continue;
		for(auto const& e : fsys::recursive_directory_iterator(root)) {
			auto const ext = e.path().extension();
			if(!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".inc"))
				continue;
			auto const text = test_support::read_file(e.path());
			for(std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
				found.emplace((*it)[1].str(), fsys::relative(e.path(), ENGINE_SOURCE_DIR).string());
		}
	}
	return found;
}

// The source with its comments blanked out (string and character literals kept as they are), so that
// a key named in a comment is not taken for one the code writes.
std::string without_comments(std::string const& text) {
	std::string out = text;
	size_t i = 0;
	while(i < out.size()) {
		char const c = out[i];
		if(c == '"' || c == '\'') {
			size_t j = i + 1;
			while(j < out.size() && out[j] != c && out[j] != '\n')
				j += out[j] == '\\' ? 2 : 1;
			i = j + 1;
		} else if(out.compare(i, 2, "//") == 0) {
			size_t const end = std::min(out.find('\n', i), out.size());
			std::fill(out.begin() + ptrdiff_t(i), out.begin() + ptrdiff_t(end), ' ');
			i = end;
		} else if(out.compare(i, 2, "/*") == 0) {
			size_t const close = out.find("*/", i + 2);
			size_t const end = close == std::string::npos ? out.size() : close + 2;
			std::fill(out.begin() + ptrdiff_t(i), out.begin() + ptrdiff_t(end), ' ');
			i = end;
		} else {
			++i;
		}
	}
	return out;
}

bool is_name_char(char c) noexcept {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The calls that write the text of a key given by name: the text functions and the windows' and
// describers' own helpers around them. A literal among their arguments (also inside a conditional
// or a parenthesis) is a key the code writes.
std::set<std::string, std::less<>> const key_calls = { "add_key_name_line", "add_line_with_variable", "add_line_with_two_variables",
	"add_line_with_three_variables", "add_line_with_four_variables", "add_key_name_text_to_box", "add_key_name_text_with_variable_to_box",
	"add_condition_line", "add_condition_line_with_variable", "add_condition_line_with_two_variables", "add_condition_line_with_x_and_n",
	"key_name_to_plain_string", "resolve_key_name_string", "find_key",
	// the diplomacy buttons' explanations
	"cond", "cond_x", "cost", "self_unmet", "line_x",
	// windows, the top bar and the describers
	"line", "value_line", "key_line", "key_text", "add_key_word", "add_key_word_line", "stat_line", "add_condition_key",
	"owner_words", "localised", "signed_line", "add_heading_key", "add_key_line", "support_line", "plain_key", "labelled",
	"two_key_box", "condition_block", "heading", "blank_then", "paragraph_of_key", "make_sort_button", "money_row", "amount_line",
	"step_tooltip", "average_box", "share_line", "goal_lines", "name_paragraph", "actor_line", "paragraph", "label", "stat",
	"stop", "line_of", "speed_line",
	// an element made with a key it shows (its title, its tooltip)
	"make_element", "keyed", "toggle",
	// the map's tooltips
	"key", "multiplier_line", "name_key_line", "average_lines", "share_lines", "needs_line" };
// The describers' templates that take the key as a template argument (key<"owns">, chosen<"a", "b">).
std::set<std::string, std::less<>> const key_templates = { "key", "lab", "cmp_then", "cmp", "has_then", "pct", "score_of",
	"chosen", "has", "other_nation_value", "describe_state_membership" };

// A name that says it holds a key: a variable, a member or a table of keys, tooltips, titles,
// descriptions, labels or headings (but not a prefix that a key is built from).
bool names_a_key(std::string_view name) {
	if(name.find("prefix") != std::string_view::npos)
		return false;
	for(auto const* word : { "key", "tooltip", "title", "description", "label", "heading" })
		if(name.find(word) != std::string_view::npos)
			return true;
	return false;
}

std::string_view name_before(std::string const& text, size_t end) {
	while(end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n'))
		--end;
	if(end > 0 && text[end - 1] == '>') { // name<arguments>(: the template's name
		int32_t angles = 0;
		while(end > 0) {
			char const c = text[--end];
			if(c == '>')
				++angles;
			else if(c == '<' && --angles == 0)
				break;
		}
	}
	size_t begin = end;
	while(begin > 0 && is_name_char(text[begin - 1]))
		--begin;
	return std::string_view(text).substr(begin, end - begin);
}

// The position of the bracket that closes the one at `open`, or the text's end.
size_t closing(std::string const& text, size_t open) {
	int32_t depth = 0;
	for(size_t i = open; i < text.size(); ++i) {
		if(text[i] == '(' || text[i] == '[' || text[i] == '{')
			++depth;
		else if((text[i] == ')' || text[i] == ']' || text[i] == '}') && --depth == 0)
			return i;
	}
	return text.size();
}

// The pieces of a bracketed list split at its top-level commas (or, with ';', its statements).
std::vector<std::string_view> top_level_pieces(std::string_view list, char separator = ',') {
	std::vector<std::string_view> pieces;
	int32_t depth = 0;
	size_t start = 0;
	for(size_t i = 0; i < list.size(); ++i) {
		char const c = list[i];
		if(c == '(' || c == '[' || c == '{')
			++depth;
		else if(c == ')' || c == ']' || c == '}')
			--depth;
		else if(c == separator && depth == 0) {
			pieces.push_back(list.substr(start, i - start));
			start = i + 1;
		}
	}
	if(start < list.size())
		pieces.push_back(list.substr(start));
	return pieces;
}

// Whether the literal that ends `statement` (the text from the statement's start up to it) is given
// to a variable, a member or a designated field whose name says it holds a key: directly or as a
// branch of a conditional ("key = a ? "x" : "y"", also after a case label or an if).
bool given_to_a_key(std::string_view statement) {
	size_t end = statement.find_last_not_of(" \t\n");
	if(end == std::string_view::npos)
		return false;
	char const last = statement[end];
	if(last != '=' && last != '?' && last != ':')
		return false;
	if(last == '=' && end > 0 && std::string_view("=!<>").find(statement[end - 1]) != std::string_view::npos)
		return false; // a comparison
	int32_t depth = 0;
	size_t assignment = std::string_view::npos;
	for(size_t i = 0; i <= end; ++i) {
		char const c = statement[i];
		if(c == '(' || c == '[' || c == '{')
			++depth;
		else if(c == ')' || c == ']' || c == '}')
			--depth;
		else if(c == '=' && depth == 0 && std::string_view("=!<>").find(statement[i - (i > 0 ? 1 : 0)]) == std::string_view::npos &&
			(i + 1 >= statement.size() || statement[i + 1] != '='))
			assignment = i;
	}
	if(assignment == std::string_view::npos || assignment == 0)
		return false;
	size_t name_end = assignment;
	while(name_end > 0 && (statement[name_end - 1] == ' ' || statement[name_end - 1] == '\t'))
		--name_end;
	size_t name_begin = name_end;
	while(name_begin > 0 && is_name_char(statement[name_begin - 1]))
		--name_begin;
	return names_a_key(statement.substr(name_begin, name_end - name_begin));
}

// Whether the literal that starts at `at` is an argument of a key call or a key template, or is
// given to a variable that holds a key.
bool is_written_key(std::string const& text, size_t at) {
	size_t before = at;
	while(before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t'))
		--before;
	if(before >= 2 && (text.compare(before - 2, 2, "==") == 0 || text.compare(before - 2, 2, "!=") == 0))
		return false; // a name compared with, not a key written
	int32_t depth = 0;
	int32_t angles = 0; // template argument lists closed before the literal (special_is_on<T>(...) ? "on")
	for(size_t i = at; i-- > 0;) {
		char const c = text[i];
		if(c == '>' && depth == 0 && i > 0 && text[i - 1] != '-' && text[i - 1] != '>' && text[i + 1] != '=') {
			++angles;
			continue;
		}
		if(depth == 0 && (c == ';' || c == '{' || c == '}') &&
			given_to_a_key(std::string_view(text).substr(i + 1, at - i - 1)))
			return true;
		if(c == ')' || c == ']' || c == '}') {
			++depth;
		} else if(c == '(' || c == '[' || c == '{') {
			if(depth > 0) {
				--depth;
				continue;
			}
			if(c != '(')
				return false;
			auto const name = name_before(text, i);
			if(name.empty() || name == "return")
				continue; // a parenthesis of an expression: the call is further out
			return key_calls.contains(name);
		} else if(c == '<' && depth == 0 && angles > 0) {
			--angles;
		} else if(c == '<' && depth == 0 && i > 0 && is_name_char(text[i - 1])) {
			return key_templates.contains(name_before(text, i));
		} else if(c == ';' && depth == 0) {
			return false;
		}
	}
	return false;
}

// A literal joined to another piece with '+' ("canal_" + number) is part of a key built at run time.
bool is_piece_of_a_built_key(std::string const& text, size_t at, size_t length) {
	size_t after = at + length;
	while(after < text.size() && (text[after] == ' ' || text[after] == '\t'))
		++after;
	size_t before = at;
	while(before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t'))
		--before;
	return (after < text.size() && text[after] == '+') || (before > 0 && text[before - 1] == '+');
}

std::regex const key_literal("\"([A-Za-z][A-Za-z0-9_]*)\"");

void add_literals(std::map<std::string, std::string>& found, std::string_view piece, std::string const& where) {
	std::string const text(piece);
	for(std::sregex_iterator it(text.begin(), text.end(), key_literal), end; it != end; ++it)
		if(!is_piece_of_a_built_key(text, size_t(it->position(0)), size_t(it->length(0))))
			found.emplace((*it)[1].str(), where);
}

// The member names of every struct of the text, in order: the last name of each declaration.
std::map<std::string, std::vector<std::string>> struct_members(std::string const& text) {
	std::map<std::string, std::vector<std::string>> out;
	std::regex const head("\\bstruct\\s+(\\w+)\\s*\\{");
	std::regex const member("(\\w+)\\s*(?:\\[[^\\]]*\\])?\\s*$");
	for(std::sregex_iterator it(text.begin(), text.end(), head), end; it != end; ++it) {
		size_t const open = size_t(it->position(0) + it->length(0) - 1);
		auto const body = std::string_view(text).substr(open + 1, closing(text, open) - open - 1);
		auto& members = out[(*it)[1].str()];
		for(auto statement : top_level_pieces(body, ';')) {
			std::string declaration(statement.substr(0, statement.find_first_of("={")));
			if(declaration.find('(') != std::string::npos)
				continue; // a function
			std::smatch m;
			if(std::regex_search(declaration, m, member))
				members.push_back(m[1].str());
		}
	}
	return out;
}

// Whether a key call later in the block that encloses `from` takes `variable` whole as an argument.
bool taken_by_a_key_call(std::string const& text, size_t from, std::string const& variable) {
	size_t to = from; // the end of the enclosing block
	for(int32_t depth = 0; to < text.size(); ++to) {
		if(text[to] == '{')
			++depth;
		else if(text[to] == '}' && --depth < 0)
			break;
	}
	std::string const rest = text.substr(from, to - from);
	std::regex const call("\\b(\\w+)\\s*\\(");
	for(std::sregex_iterator c(rest.begin(), rest.end(), call), end; c != end; ++c) {
		if(!key_calls.contains((*c)[1].str()))
			continue;
		size_t const open = size_t(c->position(0) + c->length(0) - 1);
		for(auto argument : top_level_pieces(std::string_view(rest).substr(open + 1, closing(rest, open) - open - 1))) {
			auto const first = argument.find_first_not_of(" \t\n");
			auto const last = argument.find_last_not_of(" \t\n");
			if(first != std::string_view::npos && argument.substr(first, last - first + 1) == variable)
				return true;
		}
	}
	return false;
}

// The names the arguments of the text's key calls index (names[i]), call (northern_season(month))
// or name as a member of a type (list_keys<Entry>::count); a function whose result a variable holds
// that a key call then takes (auto const key = title_key(kind); ... find_key(key)) counts as called.
void names_in_key_arguments(std::string const& text, std::set<std::string>& indexed, std::set<std::string>& called,
	std::set<std::string>& members) {
	std::regex const call("\\b(\\w+)\\s*\\(");
	std::regex const use("\\b(\\w+)\\s*([\\[(])");
	std::regex const member("::(\\w+)\\b(?!\\s*[(<])");
	for(std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
		if(!key_calls.contains((*it)[1].str()))
			continue;
		size_t const open = size_t(it->position(0) + it->length(0) - 1);
		std::string const arguments = text.substr(open + 1, closing(text, open) - open - 1);
		for(std::sregex_iterator u(arguments.begin(), arguments.end(), use); u != end; ++u)
			((*u)[2].str() == "[" ? indexed : called).insert((*u)[1].str());
		for(std::sregex_iterator m(arguments.begin(), arguments.end(), member); m != end; ++m)
			members.insert((*m)[1].str());
	}
	std::regex const held("\\b(?:auto|std::string_view)\\s+(?:const\\s+)?(\\w+)\\s*=\\s*(\\w+)\\s*\\([^;{}]*\\)\\s*;");
	for(std::sregex_iterator it(text.begin(), text.end(), held), end; it != end; ++it)
		if(taken_by_a_key_call(text, size_t(it->position(0) + it->length(0)), (*it)[1].str()))
			called.insert((*it)[2].str());
}

// The keys kept in tables: the literals of a list whose name says it holds keys ("keys",
// "tooltips" ...) or that a key call indexes, the members with such names of the rows of a table of
// structs, and what the functions whose result a key call takes return (or list).
void add_table_keys(std::map<std::string, std::string>& found, std::string const& text,
	std::map<std::string, std::vector<std::string>> const& shared_structs, std::string const& where) {
	auto structs = struct_members(text); // the file's own structs first, then those of the headers
	structs.insert(shared_structs.begin(), shared_structs.end());
	std::set<std::string> indexed, called, members;
	names_in_key_arguments(text, indexed, called, members);
	// A type's named constants that a key call names (static constexpr std::string_view count = "...").
	std::regex const constant("\\bstatic\\s+constexpr\\s+std::string_view\\s+(\\w+)\\s*=\\s*(\"[^\"]*\")");
	for(std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
		if(members.contains((*it)[1].str()))
			add_literals(found, (*it)[2].str(), where);
	std::regex const list("(?:std::string_view|char const\\s*\\*|std::array<std::string_view,[^>]*>)\\s+(?:const\\s+)?(\\w+)\\s*(?:\\[[^\\]]*\\])?\\s*=\\s*\\{");
	for(std::sregex_iterator it(text.begin(), text.end(), list), end; it != end; ++it) {
		size_t const open = size_t(it->position(0) + it->length(0) - 1);
		if(names_a_key((*it)[1].str()) || indexed.contains((*it)[1].str()))
			add_literals(found, std::string_view(text).substr(open, closing(text, open) - open), where);
	}
	std::regex const function("\\bstd::string_view\\s+(\\w+)\\s*\\([^;{)]*\\)\\s*(?:const\\s*)?(?:noexcept\\s*)?\\{");
	std::regex const returned("\\breturn\\b[^;]*;");
	for(std::sregex_iterator it(text.begin(), text.end(), function), end; it != end; ++it) {
		if(!called.contains((*it)[1].str()))
			continue;
		size_t const open = size_t(it->position(0) + it->length(0) - 1);
		std::string const body = text.substr(open, closing(text, open) - open);
		for(std::sregex_iterator r(body.begin(), body.end(), returned); r != end; ++r)
			add_literals(found, r->str(), where);
		for(std::sregex_iterator l(body.begin(), body.end(), list); l != end; ++l) {
			size_t const list_open = size_t(l->position(0) + l->length(0) - 1);
			add_literals(found, std::string_view(body).substr(list_open, closing(body, list_open) - list_open), where);
		}
	}
	std::regex const table("\\b(\\w+)(?:\\s+const)?\\s+(?:const\\s+)?\\w+\\s*\\[[^\\]]*\\]\\s*=\\s*\\{");
	for(std::sregex_iterator it(text.begin(), text.end(), table), end; it != end; ++it) {
		auto const row_type = structs.find((*it)[1].str());
		if(row_type == structs.end())
			continue;
		size_t const open = size_t(it->position(0) + it->length(0) - 1);
		for(auto row : top_level_pieces(std::string_view(text).substr(open + 1, closing(text, open) - open - 1))) {
			auto const first = row.find_first_not_of(" \t\n");
			if(first == std::string_view::npos || row[first] != '{')
				continue;
			row = row.substr(first + 1, row.rfind('}') - first - 1);
			auto const fields = top_level_pieces(row);
			for(size_t i = 0; i < fields.size() && i < row_type->second.size(); ++i)
				if(names_a_key(row_type->second[i]))
					add_literals(found, fields[i], where);
		}
	}
}

// The keys held by a local variable that a key call then takes whole, later in the same block
// (std::string_view const name = moving ? "a" : "b"; ... find_key(name)).
void add_keys_held_by_variables(std::map<std::string, std::string>& found, std::string const& text, std::string const& where) {
	std::regex const declaration("\\b(?:auto|std::string_view|std::string|char const\\s*\\*)\\s+(?:const\\s+)?(\\w+)\\s*=\\s*([^;{}]*\"[^;{}]*);");
	for(std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
		if(taken_by_a_key_call(text, size_t(it->position(0) + it->length(0)), (*it)[1].str()))
			add_literals(found, (*it)[2].str(), where);
}

// The folders whose code writes texts: the windows, the describers, the text functions, the map's
// labels, and the rules and commands that explain an answer or a refusal.
constexpr char const* text_writing_folders[] = { "gui", "descriptions", "text", "mapview", "gamerules", "commands" };

// The prefixes of the keys the code builds from a prefix and a number: a literal joined to
// std::to_string(...), or a constant whose name says it is a prefix.
std::map<std::string, std::string> built_key_prefixes() {
	std::map<std::string, std::string> found;
	std::regex const joined("\"([A-Za-z][A-Za-z0-9_]*)\"\\s*\\+\\s*std::to_string\\(");
	std::regex const constant("\\bstd::string_view\\s+(?:const\\s+)?\\w*prefix\\w*\\s*=\\s*\"([A-Za-z][A-Za-z0-9_]*)\"");
	for(auto const* folder : text_writing_folders)
		for(auto const& e : fsys::recursive_directory_iterator(fsys::path(ENGINE_SOURCE_DIR) / folder)) {
			auto const ext = e.path().extension();
			if(!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".inc"))
				continue;
			auto const text = without_comments(test_support::read_file(e.path()));
			auto const where = fsys::relative(e.path(), ENGINE_SOURCE_DIR).string();
			for(auto const* form : { &joined, &constant })
				for(std::sregex_iterator it(text.begin(), text.end(), *form), end; it != end; ++it)
					found.emplace((*it)[1].str(), where);
		}
	return found;
}

// The game's keys the windows, the top bar, the front end, the describers and the date write, with
// the first place that writes each: the string literals naming a key (letters, digits and '_') that
// are passed to a key call (or held by a variable a key call takes), given to a variable that holds
// a key, or kept in a table of keys. Keys built from a prefix and a number are built_key_prefixes'.
std::map<std::string, std::string> game_keys_in_the_code() {
	std::map<std::string, std::string> found;
	for(auto const* folder : text_writing_folders) {
		std::vector<std::pair<std::string, std::string>> files; // (where, text without comments)
		std::map<std::string, std::vector<std::string>> structs;
		for(auto const& e : fsys::recursive_directory_iterator(fsys::path(ENGINE_SOURCE_DIR) / folder)) {
			auto const ext = e.path().extension();
			if(!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".inc"))
				continue;
			auto& [where, text] = files.emplace_back(fsys::relative(e.path(), ENGINE_SOURCE_DIR).string(),
				without_comments(test_support::read_file(e.path())));
			structs.merge(struct_members(text));
		}
		for(auto const& [where, text] : files) {
			for(std::sregex_iterator it(text.begin(), text.end(), key_literal), end; it != end; ++it) {
				auto const at = size_t(it->position(0));
				if(!is_piece_of_a_built_key(text, at, size_t(it->length(0))) && is_written_key(text, at))
					found.emplace((*it)[1].str(), where);
			}
			add_table_keys(found, text, structs, where);
			add_keys_held_by_variables(found, text, where);
		}
	}
	return found;
}

// A state with the program's English texts and its interface definitions, and nothing else (not the
// interface of the program's worlds, whose texts are those worlds' own).
struct program_assets : ::testing::Test {
	test_support::assets_without_world_interface assets;
	std::unique_ptr<sys::state> s = sys::make_state();
	parsers::error_handler err{ "program assets" };

	void SetUp() override {
		ASSERT_TRUE(s->file_roots.set_assets_folder(assets.path().string()));
		text::load_localisation(*s, "en-US");
		parsers::state_text_keys keys(*s);
		parsers::building_gfx_context context(keys, s->ui_definitions);
		ui::load_definitions(s->file_roots, err, context);
	}
	bool has_text(std::string_view key) const {
		auto const k = s->find_key(key);
		return k && s->localised_text_index.contains(k);
	}
	std::string name_of(ui::element_definition const& d) const { return std::string(s->to_string_view(dcon::text_key(d.name))); }
	// The top-level definition of that name, or null.
	ui::element_definition const* top_level(std::string_view name) const {
		for(auto const& d : s->ui_definitions.gui)
			if(ui::is_top_level(d) && name_of(d) == name)
				return &d;
		return nullptr;
	}
	std::set<std::string> child_names(ui::element_definition const& window) const {
		std::set<std::string> names;
		auto const& gui = s->ui_definitions.gui;
		for(uint32_t i = 0; i < window.data.window.child_count; ++i)
			names.insert(name_of(gui[size_t(window.data.window.first_child) - 1 + i]));
		return names;
	}
};

TEST_F(program_assets, every_bramo_name_of_the_code_is_a_text_a_window_or_a_define) {
	EXPECT_TRUE(err.errors().empty()) << err.errors();
	auto const names = names_in_the_code();
	// The scan sees what the code writes.
	for(auto const* known : { "bramo_pnt_pops", "bramo_supply_limit_desc", "bramo_map_legend_rank", "bramo_option_no_name" })
		EXPECT_TRUE(names.contains(known)) << known;
	for(auto const& [name, where] : names) {
		bool const text = has_text(name);
		bool const window = top_level(name) != nullptr;
		bool const define = sys::find_define(name).has_value();
		EXPECT_TRUE(text || window || define) << name << " (" << where << ") has no English text in "
			"assets/localisation/en-US/bramo.csv and no definition in assets/interface";
		EXPECT_FALSE(text && window) << name << " is both a text and a window";
	}
}

// Every game key the windows, the top bar, the front end and the describers write has a text of the
// program's own, which shows where the game's tables leave the key without one.
TEST_F(program_assets, every_game_key_the_code_writes_has_a_text_of_the_program) {
	auto const keys = game_keys_in_the_code();
	// The scan sees what the code writes: lines, reasons of disabled buttons, describer templates, a
	// key in a conditional, a key held by a variable, the lists and the tables of keys; and no
	// element name, key of a comment or prefix of a built key.
	for(auto const* known : { "date_string_ymd", "war_explain_1", "fab_explain_3", "factory_condition_1", "fort_build_tt_3", "atpeace",
			"topbar_pause_speed", "demobilize", "mobilize", "a_core_ob", "owns", "does_not_own", "add_cb_reversed_no_months",
			"bank_in_capital", "att_call_will_decline", "bmsg_revolt", "pop_size_8", "rule_dhont", "discredittitle", "sort_by_literacy",
			// a key a variable holds, the map's tooltips, a window made with its title
			"unit_standing_text", "unit_moving_text", "unit_relative_attrition", "workforce_disttitle", "military_sort_by_name_tooltip",
			// a key a function gives to a variable, a type's named constant, a rule's explanation
			"alliance_di", "military_army_count_tooltip", "ai_alliance_1" })
		EXPECT_TRUE(keys.contains(known)) << known;
	for(auto const* not_a_key : { "datetext", "topbar_bg", "generals", "no_personality", "canal_", "mapmode_", "right_list" })
		EXPECT_FALSE(keys.contains(not_a_key)) << not_a_key;
	EXPECT_GT(keys.size(), 1000u);
	// The map's labels of a nation's detached lands: without the game's texts for them a label shows
	// the nation's own name, so the program gives them none. The game's description is the game's
	// alone: the front end leaves it out of a game that has none.
	std::set<std::string, std::less<>> const the_games_own = { "map_label_adj_continent", "map_label_adj_province",
		"map_label_adj_state", "map_label_adj_tag", "map_label_east_country", "map_label_west_country", "map_label_north_country",
		"map_label_south_country", "gc_desc" };
	for(auto const& [key, where] : keys)
		EXPECT_TRUE(has_text(key) || the_games_own.contains(key)) << key << " (" << where << ") has no English text in assets/localisation/en-US";

	// The keys built from a prefix and a number, with the numbers each is built with: the map modes by
	// number (1 to 45) name their buttons' tooltips and the legend's title; the gradient legend's end
	// texts are those of the modes it shows.
	std::vector<int32_t> every_mode;
	for(int32_t m = 1; m <= 45; ++m)
		every_mode.push_back(m);
	std::vector<int32_t> const gradient_modes = { 3, 8, 12, 15, 18, 20, 21, 26, 27, 28, 29, 30, 33, 35, 36, 37, 38, 39, 40, 44 };
	std::map<std::string, std::vector<int32_t>> const built = {
		{ "mapmode_", every_mode },
		{ "legend_min_mapmode_", gradient_modes },
		{ "legend_max_mapmode_", gradient_modes },
		{ "canal_", {} },       // the game's canals: their names are the game's own texts
		{ "unit_folder_", {} }, // the unit list's folder elements, by name
	};
	auto const prefixes = built_key_prefixes();
	for(auto const* seen : { "mapmode_", "legend_min_mapmode_", "canal_" })
		EXPECT_TRUE(prefixes.contains(seen)) << seen;
	for(auto const& [prefix, where] : prefixes) {
		auto const family = built.find(prefix);
		if(family == built.end()) {
			ADD_FAILURE() << prefix << " (" << where << ") builds keys with numbers this test does not list";
			continue;
		}
		for(auto const n : family->second)
			EXPECT_TRUE(has_text(prefix + std::to_string(n))) << prefix << n << " (" << where << ") has no English text";
	}
	// The month names of a written date, and the names the modifier lines show values under.
	for(auto const* month : { "january", "february", "march", "april", "may_month_name", "june", "july", "august", "september",
			"october", "november", "december" })
		EXPECT_TRUE(has_text(month)) << month;
	for(auto const key : sys::national_mod_display_keys)
		EXPECT_TRUE(key.empty() || has_text(key)) << key << " (a national modifier's name) has no English text";
	for(auto const key : sys::provincial_mod_display_keys)
		EXPECT_TRUE(key.empty() || has_text(key)) << key << " (a provincial modifier's name) has no English text";
}

// With no text of the game's for them, a date is written in words by the program's own texts (the top
// bar, the bookmarks and the save list), and a disabled button names its reasons.
TEST_F(program_assets, a_game_without_the_texts_shows_words) {
	s->start_date = sys::year_month_day_to_days({ 1836, 1, 1 });
	EXPECT_EQ(text::date_to_string(*s, sys::date(sys::year_month_day{ 1850, 6, 1 }, s->start_date)), "1 June 1850");
	EXPECT_EQ(text::date_to_string(*s, sys::date(sys::year_month_day{ 1901, 5, 17 }, s->start_date)), "17 May 1901");
	EXPECT_EQ(text::key_name_to_plain_string(*s, "war_explain_2"), "We have a casus belli against them");
	EXPECT_TRUE(text::is_localised(*s, s->find_key("fort_build_tt_1")));
}

// The children the windows' classes make by name, and the texts and sprites the definitions name.
TEST_F(program_assets, the_windows_hold_the_children_their_classes_look_up) {
	std::vector<std::string> const swatches_of_nine = { "s1_ico", "s2_ico", "s3_ico", "s4_ico", "s5_ico", "s6_ico", "s7_ico",
		"s8_ico", "s9_ico", "s7_ico_b", "s8_ico_b", "s9_ico_b" };
	std::map<std::string, std::vector<std::string>> const wanted = {
		{ "bramo_map_legend_gradient_window", { "legend_title", "gradient_icon", "gradient_min", "gradient_max" } },
		{ "bramo_map_legend_civ_level", { "s1_ico", "s2_ico", "s3_ico", "s4_ico", "s5_ico", "s5_ico_b" } },
		{ "bramo_map_legend_colonial", { "s1_ico", "s2_ico", "s3_ico", "s4_ico" } },
		{ "bramo_map_legend_diplomatic", swatches_of_nine },
		{ "bramo_map_legend_infrastructure", { "s1_ico", "s2_ico", "s3_ico", "s3_ico_b", "s4_ico", "s5_ico" } },
		{ "bramo_map_legend_naval", { "s1_ico", "s2_ico", "s3_ico", "s3_ico_b", "s4_ico", "s5_ico" } },
		{ "bramo_map_legend_rank", { "s1_ico", "s2_ico", "s3_ico", "s4_ico" } },
		{ "bramo_map_legend_rec", { "s1_ico", "s2_ico", "s3_ico", "s4_ico", "s4_ico_b" } },
		{ "bramo_province_values",
			{ "capital_icon", "rail_icon", "rail_dots", "fort_icon", "fort_dots", "bank_icon", "university_icon" } },
		{ "bramo_select_legend_window", { "legend_title", "selectable" } },
		{ "bramo_select_legend_entry", { "button" } },
		{ "bramo_console_window", { "console_list", "console_edit" } },
	};
	for(auto const& [window, children] : wanted) {
		auto const* d = top_level(window);
		ASSERT_NE(d, nullptr) << window;
		ASSERT_EQ(ui::get_kind(*d), ui::element_kind::window) << window;
		auto const have = child_names(*d);
		for(auto const& c : children)
			EXPECT_TRUE(have.contains(c)) << window << " has no " << c;
	}
	auto const* icon = top_level("bramo_rgo_mapicon");
	ASSERT_NE(icon, nullptr);
	EXPECT_EQ(ui::get_kind(*icon), ui::element_kind::image);
	EXPECT_NE(icon->data.image.sprite, 0);

	// Every text a program window names has its English text; every texture of its sprites is made.
	int32_t texts = 0;
	for(auto const& d : s->ui_definitions.gui) {
		if(ui::get_kind(d) != ui::element_kind::text || d.data.text.text == 0)
			continue;
		auto const key = s->to_string_view(dcon::text_key(d.data.text.text));
		++texts;
		EXPECT_TRUE(has_text(key)) << name_of(d) << " names " << key;
	}
	EXPECT_GT(texts, 40);
	// Each sprite's texture is a DDS file the reader takes, as wide as a whole number of frames.
	auto const& textures = s->ui_definitions.textures;
	ASSERT_GT(s->ui_definitions.gfx.size(), 5u);
	for(auto const& g : s->ui_definitions.gfx) {
		ASSERT_TRUE(g.primary_texture_handle);
		std::string path(s->to_string_view(dcon::text_key(textures[size_t(g.primary_texture_handle.index())])));
		ASSERT_TRUE(path.starts_with("assets\\")) << path;
		std::replace(path.begin(), path.end(), '\\', '/');
		auto const bytes = test_support::read_file(fsys::path(ENGINE_TEST_ASSETS_DIR) / path.substr(7));
		auto const dds = ogl::parse_dds(bytes.data(), bytes.size());
		ASSERT_TRUE(dds.ok()) << path;
		EXPECT_EQ(dds.layout.width % std::max<int32_t>(g.number_of_frames, 1), 0) << path;
	}
}

// The program's English texts use only variables the text substitution knows, in every table.
TEST(program_texts, the_english_texts_name_known_variables) {
	std::regex const variable("\\$([^$;]*)\\$");
	int32_t lines = 0;
	int32_t tables = 0;
	for(auto const& e : fsys::directory_iterator(fsys::path(ENGINE_SOURCE_DIR) / "assets/localisation/en-US")) {
		if(e.path().extension() != ".csv")
			continue;
		++tables;
		std::ifstream file(e.path());
		std::string line;
		while(std::getline(file, line)) {
			++lines;
			auto const split = line.find(';');
			ASSERT_NE(split, std::string::npos) << e.path().filename() << ": " << line;
			auto const text = line.substr(split + 1);
			for(std::sregex_iterator it(text.begin(), text.end(), variable), end; it != end; ++it)
				EXPECT_NE(text::variable_name_to_id((*it)[1].str()), text::variable::none) << e.path().filename() << ": " << line;
		}
	}
	EXPECT_GT(tables, 3);
	EXPECT_GT(lines, 1000);
}

// The program's texts fill only keys the code names: none is built from a nation's tag (a tag, its
// adjective, its name under a government), so such a key has a text only where the game gives one.
TEST(program_texts, no_key_is_built_from_a_tag) {
	std::regex const from_a_tag("^[A-Z][A-Z0-9]{2}(_.*)?$");
	for(auto const& e : fsys::directory_iterator(fsys::path(ENGINE_SOURCE_DIR) / "assets/localisation/en-US")) {
		if(e.path().extension() != ".csv")
			continue;
		std::ifstream file(e.path());
		std::string line;
		while(std::getline(file, line)) {
			auto const key = line.substr(0, line.find(';'));
			EXPECT_FALSE(std::regex_match(key, from_a_tag)) << e.path().filename() << ": " << key;
		}
	}
}

} // namespace

} // namespace program_assets_test
