// Ids made from numbers in the interface, the descriptions and the benchmarks: a row index goes through
// `from_index`, a stored value through `from_value`, never through the raw constructor, whose
// argument is the stored value (row index plus one) and so reads one row early when given a counter.
#include "core/container/ids.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace id_forms_test {

namespace {

namespace fs = std::filesystem;

// The check is textual: each source file under these folders is read whole, its comments and
// literals are blanked in place, and its counter loops are located by character offset. The
// blanked text is then scanned line by line, and a line is reported when a regex finds a cast or
// literal used to build an id, or a bare name that is a loop's counter at that offset. Blanking
// must keep the length and the line breaks, because offsets and line numbers are both taken from
// the blanked text. One test runs the scan on the repository, another on a small written tree.
constexpr std::array<std::string_view, 3> checked_folders = { "gui", "descriptions", "bench" };

std::string read_file(fs::path const& p) {
	std::ifstream in(p, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

// The text with comments and the insides of string and character literals blanked; lines keep
// their places.
std::string without_comments_and_literals(std::string_view src) {
	std::string out;
	out.reserve(src.size());
	size_t i = 0;
	// Moves the shared cursor `i` and writes one character for each one read, so the output stays
	// as long as the source and every offset still fits.
	auto blank_to = [&](size_t end) {
		for(; i < end && i < src.size(); ++i)
			out.push_back(src[i] == '\n' ? '\n' : ' ');
	};
	while(i < src.size()) {
		if(src.compare(i, 2, "//") == 0) {
			// On a last line without a newline `find` gives npos, which `min` turns into the end
			// of the text.
			blank_to(std::min(src.find('\n', i), src.size()));
		} else if(src.compare(i, 2, "/*") == 0) {
			auto const end = src.find("*/", i + 2);
			blank_to(end == std::string_view::npos ? src.size() : end + 2);
		} else if(src[i] == '"' && i > 0 && src[i - 1] == 'R') {
			// Quotes and backslashes do not end a raw string, so its own closing mark is built:
			// for R"x(...)x" the text between quote and parenthesis is x, and the search is for
			// )x".
			auto const open = src.find('(', i);
			auto const delimiter = ")" + std::string(src.substr(i + 1, open - i - 1)) + "\"";
			auto const end = src.find(delimiter, open);
			blank_to(end == std::string_view::npos ? src.size() : end + delimiter.size());
		} else if(src[i] == '"' || src[i] == '\'') {
			char const quote = src[i];
			size_t end = i + 1;
			// A backslash skips the character after it, so an escaped quote does not close the
			// literal. Stopping at a newline keeps an unclosed quote from blanking the lines
			// below.
			while(end < src.size() && src[end] != quote && src[end] != '\n')
				end += src[end] == '\\' ? 2 : 1;
			blank_to(std::min(end + 1, src.size()));
		} else {
			out.push_back(src[i++]);
		}
	}
	return out;
}

// `open` must be the position of a ( or {. Only that kind of bracket is counted: in "(a(b)c)" from
// 0 the depth runs 1, 2, 1, 0 and the result is 6. Unbalanced text gives the text's size.
size_t matching_close(std::string const& s, size_t open) {
	char const o = s[open];
	char const c = o == '(' ? ')' : '}';
	int depth = 0;
	for(size_t i = open; i < s.size(); ++i) {
		if(s[i] == o)
			++depth;
		else if(s[i] == c && --depth == 0)
			return i;
	}
	return s.size();
}

// Offsets into the blanked text, from the word `for` to the closing brace or semicolon, both
// included.
struct counter_loop {
	std::string name;
	size_t begin = 0;
	size_t end = 0;
};

// The loops over an integer counter, each with the extent of its header and body.
std::vector<counter_loop> counter_loops(std::string const& s) {
	// The name lands in group 1 after an integer type, in group 2 after `auto` with a numeric
	// start. A range-for has no `=` after its name and does not match.
	static std::regex const header(
		R"(\bfor\s*\(\s*(?:(?:u?int(?:8|16|32|64)_t|size_t|unsigned|int)\s+(\w+)\s*=|auto\s+(\w+)\s*=\s*\d))");
	std::vector<counter_loop> out;
	for(std::sregex_iterator it(s.begin(), s.end(), header), end; it != end; ++it) {
		auto const& m = *it;
		size_t const start = size_t(m.position(0));
		size_t const close = matching_close(s, s.find('(', start));
		size_t body = close + 1;
		while(body < s.size() && std::isspace(static_cast<unsigned char>(s[body])))
			++body;
		// A body without braces ends at its first semicolon; npos is clamped on the next line.
		size_t const stop = body < s.size() && s[body] == '{' ? matching_close(s, body) : s.find(';', body);
		out.push_back({m[1].matched ? m[1].str() : m[2].str(), start, std::min(stop, s.size())});
	}
	return out;
}

// "file:line: text" for each raw construction of an id from a number in the folders: a stored value
// cast to the id's width (`value_base_t` or a fixed-width integer), a literal, or a loop counter.
std::vector<std::string> raw_id_constructions(fs::path const& root) {
	static std::regex const value_base(R"(\bvalue_base_t\b)");
	// The integer type must be followed by a parenthesis, so a function declaration with an
	// `int32_t slot` parameter is not taken for a cast.
	static std::regex const cast_argument(
		R"(dcon::\w+_id(?:\s+(?:const\s+)?\w+)?\s*[({]\s*(?:u?int(?:8|16|32|64)_t\s*\(|size_t\s*\(|unsigned\s*\(|static_cast\s*<|\d))");
	// A lone name proves nothing by itself, so it is captured and compared with the loops around
	// it.
	static std::regex const name_argument(R"(dcon::\w+_id(?:\s+(?:const\s+)?\w+)?\s*[({]\s*(\w+)\s*[)}])");
	std::vector<std::string> out;
	for(auto folder : checked_folders) {
		// The directory iterator would throw on a missing folder.
		if(!fs::is_directory(root / folder))
			continue;
		for(auto const& entry : fs::recursive_directory_iterator(root / folder)) {
			auto const e = entry.path().extension();
			if(!entry.is_regular_file() || (e != ".cpp" && e != ".hpp" && e != ".h" && e != ".inc"))
				continue;
			auto const text = without_comments_and_literals(read_file(entry.path()));
			auto const loops = counter_loops(text);
			std::istringstream lines(text);
			std::string line;
			size_t offset = 0;
			// `offset` is where the current line starts in the whole text; the added one is the
			// newline that `getline` drops. It advances after a `continue` too.
			for(int number = 1; std::getline(lines, line); ++number, offset += line.size() + 1) {
				bool refused = std::regex_search(line, value_base) || std::regex_search(line, cast_argument);
				for(std::sregex_iterator it(line.begin(), line.end(), name_argument), end; !refused && it != end; ++it) {
					size_t const at = offset + size_t(it->position(0));
					// Name and place must both fit: the same `i` after the loop's closing brace is
					// another variable.
					refused = std::any_of(loops.begin(), loops.end(),
						[&](counter_loop const& l) { return l.name == (*it)[1].str() && l.begin <= at && at <= l.end; });
				}
				if(!refused)
					continue;
				auto const first = line.find_first_not_of(" \t");
				out.push_back(fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(number) + ": " +
					line.substr(first == std::string::npos ? 0 : first));
			}
		}
	}
	std::sort(out.begin(), out.end());
	return out;
}

// Two steps up from root/tests/data give root; a trailing slash would use up one of them.
fs::path repository_root() {
	return fs::path(ENGINE_TEST_DATA_DIR).parent_path().parent_path();
}

} // namespace

TEST(id_forms, the_interface_descriptions_and_benchmarks_name_rows_and_stored_values) {
	std::string all;
	for(auto const& r : raw_id_constructions(repository_root()))
		all += r + "\n";
	EXPECT_TRUE(all.empty()) << "write dcon::X_id::from_index(row) for a row, from_value(v) for a stored value:\n"
							 << all;
}

TEST(id_forms, the_check_finds_raw_counters_casts_and_literals_and_leaves_named_forms_and_copies) {
	test_support::temp_dir const tree;
	tree.write("gui/list.cpp",
		"void f() {\n"
		"\tfor(uint32_t i = 0; i < c.nation_size(); ++i) {\n"
		"\t\tdcon::nation_id const n{dcon::nation_id::value_base_t(i)};\n" // 3
		"\t\tauto const m = dcon::nation_id(i);\n"                          // 4
		"\t\tauto const k = dcon::nation_id::from_index(i);\n"
		"\t}\n"
		"\tauto const i = dcon::nation_id(i);\n" // outside the loop: a name, not the counter
		"\tfor(auto p : c.province_range())\n"
		"\t\tuse(dcon::province_id(p));\n"
		"\t// dcon::nation_id(uint16_t(1)) in a comment\n"
		"\tauto const s = \"dcon::nation_id(uint16_t(1))\";\n"
		"}\n");
	tree.write("descriptions/texts.cpp",
		"auto a = dcon::commodity_id(uint8_t(node[1] & 0xFF));\n"
		"auto b = dcon::texture_id{ 2 };\n"
		"auto c = dcon::commodity_id::from_value(node[1] & 0xFF);\n"
		"dcon::nation_id slot_nation(int32_t slot) const;\n"
		"dcon::nation_id target{};\n"
		"for(auto k = 1u; k <= n; ++k) g(dcon::culture_id{k});\n");
	tree.write("bench/b.cpp", "Id make(uint16_t w) { return Id(typename Id::value_base_t(w)); }\n");
	// This folder is not among the checked ones, so its raw cast must not appear in the result.
	tree.write("gamerules/rules.cpp", "auto x = dcon::nation_id(uint16_t(1));\n");
	// Listed in sorted order, since the vectors are compared element by element.
	std::vector<std::string> const expected = {
		"bench/b.cpp:1: Id make(uint16_t w) { return Id(typename Id::value_base_t(w)); }",
		"descriptions/texts.cpp:1: auto a = dcon::commodity_id(uint8_t(node[1] & 0xFF));",
		"descriptions/texts.cpp:2: auto b = dcon::texture_id{ 2 };",
		"descriptions/texts.cpp:6: for(auto k = 1u; k <= n; ++k) g(dcon::culture_id{k});",
		"gui/list.cpp:3: dcon::nation_id const n{dcon::nation_id::value_base_t(i)};",
		"gui/list.cpp:4: auto const m = dcon::nation_id(i);",
	};
	EXPECT_EQ(raw_id_constructions(tree.path()), expected);
}

TEST(id_forms, a_row_index_and_a_stored_value_name_the_same_row_one_apart) {
	using id = dcon::id16<struct id_forms_probe_tag>;
	EXPECT_EQ(id::from_index(0), id::from_value(1));
	EXPECT_EQ(id::from_index(0).index(), 0);
	EXPECT_EQ(id::from_value(0), id::null());
	EXPECT_EQ(id::from_value(7).index(), 6);
	// The last row a 16-bit id can name: its stored value 65535 is the largest that fits.
	EXPECT_EQ(id::from_index(65534).value, 65535u);
}

} // namespace id_forms_test
