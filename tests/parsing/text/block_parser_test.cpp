// The block-parser frame: key matching, the four kinds of entry, fallbacks, reports and limits.
#include "parsing/text/block_parser.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/interface/gfx_ids.hpp"

namespace text_block_parser_test {

namespace {

// Only A-Z fold: bytes above 0x7F and punctuation compare as they are.
static_assert(parsers::equals_lower_ci("ScrollBar", "scrollbar"));
// Only the first argument is folded. The second has to be in lower case already, which is why
// swapping the two fails.
static_assert(!parsers::equals_lower_ci("scrollbar", "ScrollBar"));
// "[" is 0x5B and "{" is 0x7B, so they differ in the one bit, 0x20, that separates the cases of a
// letter. Setting that bit in both without checking for a letter would make them equal.
static_assert(!parsers::equals_lower_ci("[", "{"));
static_assert(parsers::equals_ascii_ci("slider", "SLIDER") && !parsers::equals_ascii_ci("slider", "slide"));
// These two bytes differ in bit 0x20 as well and are the two cases of one accented letter in
// Windows-1252, yet they must stay different.
static_assert(!parsers::equals_ascii_ci("\xC9", "\xE9"));

using parsers::association_type;
using parsers::error_handler;
using parsers::token_generator;

// Handlers add a line of text here when they run, so one comparison checks their arguments, their
// number and their order.
struct log_context {
	std::vector<std::string> calls;
};

// count goes up by one for a free word and is overwritten by a "count" key; depth tells how many
// groups lie inside this one.
struct inner {
	int32_t count = 0;
	int32_t depth = 0;
};

struct outer {
	std::string name;
	float size = 0.0f;
	int32_t number = 0;
	sys::year_month_day date;
	uint32_t tag = 0;
	inner kept;
	bool finished = false;

	// A handler that is a member of the record, so the record is not among its parameters. It logs
	// the relation as a number, which lets the tests tell one relation from another.
	void set_flag(association_type a, bool v, error_handler&, int32_t line, log_context& ctx) {
		ctx.calls.push_back("flag " + std::to_string(v) + " rel " + std::to_string(int(a)) + " line " + std::to_string(line));
	}
};

void on_text(outer&, association_type, std::string_view v, error_handler&, int32_t line, log_context& ctx) {
	ctx.calls.push_back("text [" + std::string(v) + "] line " + std::to_string(line));
}
// Logs the value as well as storing it, so a read that failed shows up as "int 0".
void on_int(outer& o, association_type, int32_t v, error_handler&, int32_t, log_context& ctx) {
	o.number = v;
	ctx.calls.push_back("int " + std::to_string(v));
}
// The table names parse_tag for this key, so the number is made from three letters and not read
// from digits.
void on_tag(outer& o, association_type, uint32_t v, error_handler&, int32_t, log_context&) {
	o.tag = v;
}

void inner_word(inner& i, std::string_view, error_handler&, int32_t, log_context&) {
	++i.count;
}
// Declared ahead because the definitions form a circle: inner_block names parse_inner for nested
// groups, and parse_inner runs inner_block.
inner parse_inner(token_generator& gen, error_handler& err, log_context& ctx);
// Runs after the nested group has been read to its end, so depth grows from the inside out: the
// innermost group has 0 and its parent 1. Words add up on the way: "{ a { b } }" gives 1 + 1 = 2.
void inner_nested(inner& i, inner&& sub, error_handler&, int32_t, log_context&) {
	i.depth = sub.depth + 1;
	i.count += sub.count;
}
inline constexpr auto inner_block = parsers::make_block<inner, log_context>(parsers::free_value<&inner_word>(),
	parsers::free_group<&parse_inner, &inner_nested>(), parsers::field<&inner::count>("count"));
inner parse_inner(token_generator& gen, error_handler& err, log_context& ctx) {
	return parsers::parse_block(inner_block, gen, err, ctx);
}

void on_inner(outer&, inner&& i, error_handler&, int32_t line, log_context& ctx) {
	ctx.calls.push_back("inner " + std::to_string(i.count) + " line " + std::to_string(line));
}
// A group reader is called behind the opening brace and has to leave the generator behind the
// matching closing one. discard_group takes what is left after the first token; without it the
// parser would read the rest of the group as entries of the outer block.
void read_raw(outer&, token_generator& gen, error_handler&, int32_t, log_context& ctx) {
	ctx.calls.push_back("raw first " + std::string(gen.get().content));
	gen.discard_group();
}
// Runs once the entries have been read, so "finish" is the last call in the logs. It runs for an
// empty text too.
void finished(outer& o, log_context& ctx) {
	o.finished = true;
	ctx.calls.push_back("finish");
}

// One table with the kinds of entry the tests below need. "dropped" names a parser but no handler,
// so its group is read and the result is thrown away.
inline constexpr auto outer_block = parsers::make_block<outer, log_context>(parsers::value<&on_text>("text"),
	parsers::value<&on_int>("number"), parsers::value<&on_tag, &parsers::parse_tag>("tag"), parsers::value<&outer::set_flag>("flag"),
	parsers::field<&outer::name>("name"), parsers::field<&outer::size>("size"), parsers::field<&outer::date>("start_date"),
	parsers::ignore_value("desc"), parsers::group<&parse_inner, &on_inner>("inner"), parsers::group<&parse_inner>("dropped"),
	parsers::group_field<&parse_inner, &outer::kept>("kept"), parsers::group_reader<&read_raw>("raw"),
	parsers::group<&parse_inner, &on_inner>("text"), // same text as a value key: the relation decides
	parsers::finish<&finished>());

// Keeps the record, the log and the reports together so that a test can check all three after one
// call. The name t.txt is the one that appears in the expected reports.
struct run_result {
	outer value;
	log_context ctx;
	error_handler err{"t.txt"};
};

// Reads the text as a whole file, which ends at the end of the text and not at a brace. Names and
// log lines are copied into std::string, so the result may outlive a temporary text.
run_result run_file(std::string_view text) {
	run_result r;
	token_generator gen(text);
	r.value = parsers::parse_file(outer_block, gen, r.err, r.ctx);
	return r;
}

TEST(block_parser, keys_match_case_insensitively_by_length) {
	// All four spellings reach the same field, the quoted one included, and the last value stays.
	// "nam_e" and "nam" are one character longer and shorter than the keyword and must not match
	// it.
	auto r = run_file("NAME = a\nname = b\nNaMe = c \"name\" = d nam_e = x nam = y");
	EXPECT_EQ(r.value.name, "d");
	EXPECT_EQ(r.err.errors(),
		"unexpected value key nam_e found on line 3 of file t.txt\n"
		"unexpected value key nam found on line 3 of file t.txt\n");

	// "_" is compared as 0x7F, so DEL stands in for it; other bytes do not.
	auto del = run_file("start\x7F" "date = 1900.2.3 start-date = 1.1.1");
	// The key above is written as two literals because a hex escape runs on over all hex digits
	// that follow, so the "da" of "date" would become part of it.
	EXPECT_EQ(del.value.date, (sys::year_month_day{1900, 2, 3}));
	EXPECT_EQ(del.err.errors(), "unexpected value key start-date found on line 1 of file t.txt\n");
}

TEST(block_parser, readers_fields_and_handlers) {
	auto r = run_file("size = 2.5 number = 12abc tag = ENG flag >= yes desc = { x } text = \"q w\" start_date = 1861.4.12");
	EXPECT_EQ(r.value.size, 2.5f);
	// The number ends at the first character that is not a digit, and the rest of the word is
	// dropped without a report.
	EXPECT_EQ(r.value.number, 12);
	EXPECT_EQ(r.value.tag, nations::tag_to_identifying_int('E', 'N', 'G'));
	EXPECT_EQ(r.value.date, (sys::year_month_day{1861, 4, 12}));
	EXPECT_TRUE(r.value.finished);
	// desc is a value key: its group form is unknown, so that group is reported and skipped.
	EXPECT_EQ(r.err.errors(), "unexpected group key desc found on line 1 of file t.txt\n");
	// The fields store their values without a handler and on_tag logs nothing, so size, tag and
	// start_date leave no line here. The 5 is the number of the >= relation.
	EXPECT_EQ(r.ctx.calls, (std::vector<std::string>{"int 12", "flag 1 rel 5 line 1", "text [q w] line 1", "finish"}));
}

TEST(block_parser, a_value_key_is_given_its_relation) {
	struct c {
		char const* relation;
		association_type given;
	};
	// A single "=" arrives as eq_default and a written "==" as eq, so a handler can tell them
	// apart. "!=" and "<>" are two spellings of ne.
	for(auto const& [relation, given] : {c{"=", association_type::eq_default}, c{"==", association_type::eq},
			c{"<", association_type::lt}, c{"<=", association_type::le}, c{">", association_type::gt},
			c{">=", association_type::ge}, c{"!=", association_type::ne}, c{"<>", association_type::ne}}) {
		auto r = run_file("flag " + std::string(relation) + " yes");
		EXPECT_EQ(r.ctx.calls, (std::vector<std::string>{"flag 1 rel " + std::to_string(int(given)) + " line 1", "finish"}))
			<< relation;
		EXPECT_TRUE(r.err.errors().empty()) << relation << ": " << r.err.errors();
	}
}

TEST(block_parser, value_and_group_tables_are_separate) {
	auto r = run_file("text = { a b } text = plain inner > { a { b } } raw = { first x } dropped != { q }");
	// "text" was looked up twice: the brace after the relation sent the first one to on_inner, the
	// plain word sent the second to on_text. A group may follow relations other than "=", as inner
	// and dropped show, and dropped leaves no line.
	EXPECT_EQ(r.ctx.calls,
		(std::vector<std::string>{"inner 2 line 1", "text [plain] line 1", "inner 2 line 1", "raw first first", "finish"}));
	EXPECT_TRUE(r.err.errors().empty()) << r.err.errors();
}

TEST(block_parser, unknown_entries_are_reported_and_skipped) {
	// The unknown group is skipped whole, so its inner "a" gives no report of its own. The line
	// numbers of the later reports and the final name show that the parser picks up at the right
	// token.
	auto r = run_file("key = { a = { b } c }\nkey2 = 5\nword\n{ x = 1 }\nname = after");
	EXPECT_EQ(r.value.name, "after");
	EXPECT_EQ(r.err.errors(),
		"unexpected group key key found on line 1 of file t.txt\n"
		"unexpected value key key2 found on line 2 of file t.txt\n"
		"unexpected free value word found on line 3 of file t.txt\n"
		"unhandled free set beginning with  { found on line 4 of file t.txt\n");
}

TEST(block_parser, awkward_token_sequences) {
	// Two words then a pair: the first is a free value, the second a key.
	auto a = run_file("stray name = x");
	EXPECT_EQ(a.value.name, "x");
	EXPECT_EQ(a.err.errors(), "unexpected free value stray found on line 1 of file t.txt\n");

	// A value key followed by "}" takes the brace as its value; the group goes on.
	auto b = run_file("kept = { count = } count = 4 } name = y");
	// The first "count =" takes the first brace as its value, which is no integer and is reported.
	// The second count is therefore still inside kept, and the second brace closes the group.
	EXPECT_EQ(b.value.kept.count, 4);
	EXPECT_EQ(b.value.name, "y");
	EXPECT_EQ(b.err.errors(), "tried to parse  } as an integer on line 1 of file t.txt\n");

	// A key and relation at the end of the text: the handler gets an empty value, then the parse ends.
	auto c = run_file("number = 3 number =");
	// A failed read still calls the handler, with 0 as the value, so a handler cannot tell this
	// from a written 0.
	EXPECT_EQ(c.ctx.calls, (std::vector<std::string>{"int 3", "int 0", "finish"}));
	EXPECT_EQ(c.err.errors(), "tried to parse   as an integer on line 1 of file t.txt\n");

	// The same key twice: its handler runs twice in order.
	auto d = run_file("text = a\ntext = b");
	EXPECT_EQ(d.ctx.calls, (std::vector<std::string>{"text [a] line 1", "text [b] line 2", "finish"}));
}

TEST(block_parser, empty_inputs_finish_without_reports) {
	auto r = run_file("");
	EXPECT_TRUE(r.value.finished);
	EXPECT_TRUE(r.err.errors().empty());

	log_context ctx;
	error_handler err("t.txt");
	// The text begins inside a group, as for a nested parse. Unlike at the top level of a file,
	// the brace is the normal end here and gives no warning.
	token_generator gen(std::string_view("} after"));
	inner i = parsers::parse_block(inner_block, gen, err, ctx);
	EXPECT_EQ(i.count, 0);
	// The parser must not read past its own brace, since the next token belongs to the caller.
	EXPECT_EQ(gen.get().content, "after");
	EXPECT_TRUE(err.errors().empty());
	EXPECT_TRUE(err.warnings().empty());
}

TEST(block_parser, stray_top_level_brace_ends_file_with_warning) {
	auto r = run_file("name = a\n}\nname = b");
	EXPECT_EQ(r.value.name, "a");
	EXPECT_TRUE(r.value.finished);
	EXPECT_TRUE(r.err.errors().empty());
	// The brace ends the whole file, so the second name is not read. This counts as a warning and
	// not as an error, and the finish handler still runs.
	EXPECT_EQ(r.err.warnings(), "unmatched closing brace found on line 2 of file t.txt; the rest of the file was not read\n");
}

TEST(block_parser, nesting_is_bounded) {
	// Two levels give "inner = { w { w } }" and then a name on the second line. With one word per
	// level, the count that reaches on_inner is the number of levels read, and the name shows
	// whether parsing went on.
	auto nested = [](int levels) {
		std::string s = "inner = ";
		for(int i = 0; i < levels; ++i)
			s += "{ w ";
		for(int i = 0; i < levels; ++i)
			s += "} ";
		return s + "\nname = after";
	};
	// Within the limit: every level is read.
	auto ok = run_file(nested(parsers::max_nesting_depth - 1));
	// The limit is 256 levels, and the file's own block takes one of them, so 255 nested groups
	// still fit.
	EXPECT_EQ(ok.ctx.calls.front(), "inner " + std::to_string(parsers::max_nesting_depth - 1) + " line 1");
	EXPECT_TRUE(ok.err.errors().empty());

	// Far past it: one report, the deep group skipped whole, and the file goes on.
	auto deep = run_file(nested(100000));
	// The skipped group has to be left at its matching brace. Stopping at an earlier one would
	// close the outer groups too soon, and this name would not be reached as an entry of the file.
	EXPECT_EQ(deep.value.name, "after");
	// The levels above the limit keep what they read; only the group that goes past it is lost.
	EXPECT_EQ(deep.ctx.calls.front(), "inner " + std::to_string(parsers::max_nesting_depth - 1) + " line 1");
	EXPECT_EQ(deep.err.errors(), "too deeply nested group (more than 256 levels) skipped, found on line 1 of file t.txt\n");
}

// Fallbacks of a block that takes anything.
struct catch_all {
	std::vector<std::string> seen;
};
// A fallback gets the key as an argument, since it serves more than one. The int32_t parameter
// decides that the values are read as integers.
void any_val(catch_all& c, std::string_view key, association_type, int32_t v, error_handler&, int32_t line, log_context&) {
	c.seen.push_back(std::string(key) + "=" + std::to_string(v) + "@" + std::to_string(line));
}
// The group is handed over unread, so the handler has to consume it before it returns.
void any_grp(catch_all& c, std::string_view key, token_generator& gen, error_handler&, int32_t, log_context&) {
	c.seen.push_back(std::string(key) + "{}");
	gen.discard_group();
}
// The float parameter selects the reader. Multiplying by ten keeps one decimal in the log as a
// whole number, so 2.5 is logged as 25.
void free_val(catch_all& c, float v, error_handler&, int32_t line, log_context&) {
	c.seen.push_back("free " + std::to_string(int(v * 10)) + "@" + std::to_string(line));
}
void free_grp(catch_all& c, token_generator& gen, error_handler&, int32_t, log_context&) {
	c.seen.push_back("{}");
	gen.discard_group();
}
void known(catch_all& c, association_type, std::string_view v, error_handler&, int32_t, log_context&) {
	c.seen.push_back("known " + std::string(v));
}
// The keyword table is searched first, so any_val does not see "known" in either case.
inline constexpr auto catch_all_block = parsers::make_block<catch_all, log_context>(parsers::value<&known>("known"),
	parsers::any_value<&any_val>(), parsers::any_group<&any_grp>(), parsers::free_value<&free_val>(),
	parsers::free_group_reader<&free_grp>());

TEST(block_parser, fallbacks) {
	log_context ctx;
	error_handler err("t.txt");
	token_generator gen(std::string_view("KNOWN = k a = 1\n b = { c } 2.5 { x } \"quoted key\" < 7"));
	auto r = parsers::parse_file(catch_all_block, gen, err, ctx);
	// "2.5" has no relation behind it and is therefore a free value, while the quoted key has one
	// and goes to any_val, which leaves the relation out of its line.
	EXPECT_EQ(r.seen, (std::vector<std::string>{"known k", "a=1@1", "b{}", "free 25@2", "{}", "quoted key=7@2"}));
	EXPECT_TRUE(err.errors().empty());
}

// Many keywords sharing lengths and their first eight bytes exercise the whole matcher.
struct counter {
	// One counter per keyword of the table below, so a mix-up shows as a 2 in one place and a 0 in
	// another.
	int32_t hits[6] = {};
};
// The index is a template argument because handlers are passed that way too. This gives each
// keyword a function of its own without writing out six.
template<int i>
void hit(counter& c, association_type, std::string_view, error_handler&, int32_t, log_context&) {
	++c.hits[i];
}
// The first three keywords have 20 bytes and share the first nine, and the first and third differ
// in the last byte alone. "modifier" fills eight bytes exactly and "modifie" stops one short.
inline constexpr auto shared_prefix_block = parsers::make_block<counter, log_context>(parsers::value<&hit<0>>("modifier_alpha_value"),
	parsers::value<&hit<1>>("modifier_gamma_value"), parsers::value<&hit<2>>("modifier_alpha_valuf"),
	parsers::value<&hit<3>>("modifier"), parsers::value<&hit<4>>("modifie"), parsers::value<&hit<5>>("a"));

TEST(block_parser, matcher_compares_every_byte) {
	log_context ctx;
	error_handler err("t.txt");
	token_generator gen(std::string_view(
		"MODIFIER_ALPHA_VALUE = 1 modifier_gamma_value = 1 modifier_alpha_valuF = 1 Modifier = 1 modifiE = 1 A = 1 "
		"modifier_alpha_valu = 1 modifier_beta_value = 1 modifiers = 1 b = 1 modifier_alpha_value_ = 1"));
	auto r = parsers::parse_file(shared_prefix_block, gen, err, ctx);
	for(int i = 0; i < 6; ++i)
		EXPECT_EQ(r.hits[i], 1) << i;
	// One line for each of the five near misses: a keyword cut by a byte, one with another middle,
	// two made longer by a byte, and a different single letter.
	EXPECT_EQ(std::count(err.errors().begin(), err.errors().end(), '\n'), 5);
}

// A table large enough that keys share hash slots, with runs of keys of one length and first eight
// bytes: every entry is found in any case, and a key one byte off, shorter or longer finds what a
// plain scan of the table finds (nothing, or the other entry it then spells).
void ignore_hit(counter&, association_type, std::string_view, error_handler&, int32_t, log_context&) { }
// The size has to follow the list: one keyword too many does not compile, and one too few leaves
// an empty keyword at the end of the table.
constexpr std::array<std::string_view, 48> many_keys{"a", "b", "z", "ab", "ba", "abc", "acb", "war", "wars", "warn",
	"modifier", "modifiez", "modifie", "modifiers", "modifier_a", "modifier_b", "modifier_ab", "modifier_alpha_value",
	"modifier_gamma_value", "modifier_alpha_valuf", "modifier_alpha_vbluf", "local_rgo_output", "local_rgo_outpux",
	"local_factory_output", "global_pop_militancy", "global_pop_consciousness", "global_pop_consciousnesz", "tax_eff",
	"tax_efficiency", "max_tax", "min_tax", "max_tariff", "min_tariff", "research_points", "research_points_modifier",
	"research_points_on_conquest", "x1234567", "x1234568", "x12345678", "y1234567", "supply_limit", "supply_range",
	"attrition", "max_attrition", "movement_cost", "farm_rgo_size", "mine_rgo_size", "farm_rgo_eff"};
// Turns the array into one value entry per keyword by expanding the index pack. They can share a
// handler that does nothing, because the test compares the entries found and calls no handler.
template<size_t... i>
constexpr auto make_many_keys_block(std::index_sequence<i...>) {
	return parsers::make_block<counter, log_context>(parsers::value<&ignore_hit>(many_keys[i])...);
}
constexpr auto many_keys_block = make_many_keys_block(std::make_index_sequence<many_keys.size()>{});

TEST(block_parser, hashed_tables_find_what_a_plain_scan_finds) {
	auto const& b = many_keys_block;
	// The slow search that the hashed one is measured against. It returns the address of the
	// entry, so agreement means the same entry and not merely some match.
	auto const plain_scan = [&](std::string_view key) -> parsers::detail::keyed_entry<parsers::detail::value_thunk> const* {
		for(auto const& e : b.values) {
			if(e.length != key.size())
				continue;
			size_t i = 0;
			// With 0x20 set on both sides, "A" (0x41) equals "a" (0x61), and "_" (0x5F) equals DEL
			// (0x7F), the same pair that the key test above treats as equal.
			while(i < key.size() && (static_cast<unsigned char>(key[i]) | 0x20) == (static_cast<unsigned char>(e.text[i]) | 0x20))
				++i;
			if(i == key.size())
				return &e;
		}
		return nullptr;
	};
	// Starts with keys that belong to no keyword's own variants: the empty key, an unknown letter
	// and a byte above 0x7F, besides near misses and a seven-byte prefix.
	std::vector<std::string> probes{"", "c", "modifier_alpha_valu", "modifier_alpha_value_", "x123456", "\xC9"};
	for(auto const keyword : many_keys) {
		std::string const k(keyword);
		probes.push_back(k);
		std::string upper = k;
		for(auto& c : upper)
			c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
		probes.push_back(upper);
		probes.push_back(k + "s");
		// For a keyword of one letter this is the empty key.
		probes.push_back(k.substr(0, k.size() - 1));
		for(size_t i = 0; i < k.size(); ++i) {
			std::string changed = k;
			// Raising one byte can spell another keyword, as "a" becomes "b". This is why the
			// expected answer comes from the plain scan and is not simply null.
			changed[i] = char(changed[i] + 1);
			probes.push_back(changed);
		}
	}
	// Counts the matches, because the comparison alone would also pass if both searches found
	// nothing.
	size_t found = 0;
	for(auto const& probe : probes) {
		auto const* expected = plain_scan(probe);
		EXPECT_EQ(b.find_value_key(probe), expected) << "key [" << probe << "]";
		found += expected ? 1 : 0;
	}
	EXPECT_GE(found, 2 * many_keys.size()); // each keyword as written and in upper case, besides the near misses that spell another
}

TEST(block_parser, literal_tests) {
	EXPECT_TRUE(parsers::is_fixed_token_ci(std::string_view("NONE"), "none"));
	EXPECT_TRUE(parsers::is_fixed_token_ci(std::string_view("None"), "none"));
	EXPECT_FALSE(parsers::is_fixed_token_ci(std::string_view("nonE_"), "none"));
	EXPECT_FALSE(parsers::is_fixed_token_ci(std::string_view("a\x7F" "b"), "a_b")); // only A-Z fold here
	EXPECT_TRUE(parsers::has_fixed_prefix_ci(std::string_view("GFX_a"), "gfx"));
	EXPECT_TRUE(parsers::has_fixed_prefix_ci(std::string_view("usgc_x"), "usgc"));
	// A text shorter than the prefix must fail instead of matching on the two bytes it has.
	EXPECT_FALSE(parsers::has_fixed_prefix_ci(std::string_view("gf"), "gfx"));
	std::string_view const t = "Yes";
	// The form for a pair of pointers takes the number of characters as a template argument: 3 for
	// "yes", without the closing zero byte.
	EXPECT_TRUE(parsers::is_fixed_token_ci<3>(t.data(), t.data() + t.size(), "yes"));
	// Bytes above 0x7F never fold (no sign trouble).
	EXPECT_FALSE(parsers::is_fixed_token_ci(std::string_view("\xC1"), "\xE1"));
}

// ---- the short forms: handlers that take only what they use, projections, flags, lookups ----

struct colour {
	// Narrower than the integer that is read: 300 keeps its low eight bits and becomes 44.
	uint8_t red = 0;
	// Signed, so that a negative value can be checked as it comes back.
	int16_t shade = 0;
};
struct look {
	colour fill;
	std::string label;
};
// The picture is kept twice, as a typed id and as a bare number, since a lookup can store into
// either.
struct base_record {
	look looks;
	uint16_t flags = 0;
	dcon::texture_id picture;
	uint16_t raw_picture = 0;
	std::vector<std::string> notes;
};
// The block is made for this type while the handlers and member pointers name base_record, so the
// entries have to accept a record derived from the type they name.
struct derived_record : base_record {
	derived_record() { flags = 0x100; } // the block's own defaults
};
struct names_context {
	// The dictionary that the lookups search, reached through a pointer to this member. With "map"
	// as its single entry, other names count as unknown.
	std::unordered_map<std::string, dcon::texture_id> pictures{{"map", dcon::texture_id(4)}};
	std::vector<std::string> calls;
	int32_t total = 0;
};

// The two blanks before the bracket belong to the text and appear in the expected reports.
constexpr auto unknown_picture = parsers::make_report("Picture ", parsers::report::name, " does not exist  (",
	parsers::report::file, " line ", parsers::report::line, ")\n");

void note(base_record& r, std::string_view v) {
	r.notes.emplace_back(v);
}
// Takes the context but neither collector nor line. The total grows over both calls, 5 + 2 = 7,
// which shows that the same context arrives each time.
void note_with_context(base_record& r, int32_t v, names_context& ctx) {
	r.notes.push_back(std::to_string(v));
	ctx.total += v;
}
void note_with_line(base_record& r, std::string_view v, error_handler&, int32_t line) {
	r.notes.push_back(std::string(v) + "@" + std::to_string(line));
}
// The full list of parameters, with the context last. It writes the collector's file name into the
// note to show that it got the real one.
void note_everything(base_record& r, std::string_view v, error_handler& err, int32_t line, names_context& ctx) {
	r.notes.push_back(std::string(v) + "@" + std::to_string(line) + " " + err.file_name);
	ctx.calls.push_back("everything");
}
void set_label(look& l, std::string_view v) { // handler on a member of the record
	l.label = std::string(v) + "!";
}
std::vector<std::string> parse_words(token_generator& gen, error_handler& err, names_context& ctx);
// The group's result is handed over as an rvalue, and its words are added behind the notes already
// there.
void words_into_notes(base_record& r, std::vector<std::string>&& words) {
	r.notes.insert(r.notes.end(), words.begin(), words.end());
}
void add_word(std::vector<std::string>& words, std::string_view v) {
	words.emplace_back(v);
}
void mark_done(base_record& r) {
	r.notes.push_back("done");
}

// The result of a block may be a plain container; it does not have to be a struct with fields.
inline constexpr auto words_block = parsers::make_block<std::vector<std::string>, names_context>(parsers::free_value<&add_word>());
std::vector<std::string> parse_words(token_generator& gen, error_handler& err, names_context& ctx) {
	return parsers::parse_block(words_block, gen, err, ctx);
}

// The at entries walk through looks and fill down to one member of the colour, while value_at
// stops at looks and gives that member to the handler. The flag bits 0x04 and 0x01 lie apart from
// the record's own 0x100, so the test can tell which of them were set.
inline constexpr auto short_forms_block = parsers::make_block<derived_record, names_context>(
	parsers::value<&note>("note"),
	parsers::value<&note_with_context>("count"),
	parsers::value<&note_with_line>("where"),
	parsers::value<&note_everything>("all"),
	parsers::field<parsers::at<&base_record::looks, &look::fill, &colour::red>>("red"),
	parsers::field<parsers::at<&base_record::looks, &look::fill, &colour::shade>>("shade"),
	parsers::value_at<&base_record::looks, &set_label>("label"),
	parsers::flag<&base_record::flags, uint16_t(0x04)>("hidden"),
	parsers::flag<&base_record::flags, 0x01>("bold"),
	parsers::lookup<&names_context::pictures, &base_record::picture, &unknown_picture>("picture"),
	parsers::lookup<&names_context::pictures, &base_record::raw_picture, &unknown_picture, parsers::empty_name::ignored>("raw"),
	parsers::ignore_group("camera"),
	parsers::group<&parse_words, &words_into_notes>("words"),
	parsers::finish<&mark_done>());

TEST(block_parser, short_handler_forms) {
	names_context ctx;
	error_handler err("s.txt");
	token_generator gen(std::string_view("note = a count = 5\nwhere = b all = c count = 2 words = { x y }"));
	auto const r = parsers::parse_file(short_forms_block, gen, err, ctx);
	// The notes follow the order of the text. The handler for words adds two at once, and "done"
	// from the finish handler closes the list.
	EXPECT_EQ(r.notes, (std::vector<std::string>{"a", "5", "b@2", "c@2 s.txt", "2", "x", "y", "done"}));
	EXPECT_EQ(ctx.total, 7);
	EXPECT_EQ(ctx.calls, (std::vector<std::string>{"everything"}));
	EXPECT_TRUE(err.errors().empty()) << err.errors();
}

TEST(block_parser, projections_flags_lookups_and_skipped_groups) {
	names_context ctx;
	error_handler err("s.txt");
	// The camera group holds an inner group and a quoted brace. The quoted one is a plain word and
	// must not close the group; otherwise the keys behind it would be read wrongly.
	token_generator gen(std::string_view("red = 300 shade = -2 label = L hidden = yes bold = no camera = { x = { } \"}\" } "
										 "picture = map raw = map\npicture = sea raw = \"\" picture = \"\" bold = 1"));
	auto const r = parsers::parse_file(short_forms_block, gen, err, ctx);
	EXPECT_EQ(r.looks.fill.red, uint8_t(300 & 0xFF)); // narrower than the reader: the low bits
	EXPECT_EQ(r.looks.fill.shade, -2);
	EXPECT_EQ(r.looks.label, "L!");
	EXPECT_EQ(r.flags, 0x100 | 0x04 | 0x01); // a bit is only ever set; the record's default stays
	EXPECT_EQ(r.picture, dcon::texture_id(4)); // an unknown name leaves the id as it was
	// The empty name given to raw later on is ignored, so the value found for "map" stays.
	EXPECT_EQ(r.raw_picture, 4);
	EXPECT_EQ(r.notes, (std::vector<std::string>{"done"}));
	// One report per unknown name, in the report's own wording; an ignored empty name adds none.
	EXPECT_EQ(err.errors(),
		"Picture sea does not exist  (s.txt line 2)\n"
		"Picture  does not exist  (s.txt line 2)\n");
}

// A block without a result record hands its context to handlers, fields and flags.
struct file_context {
	int32_t version = 0;
	uint8_t options = 0;
	std::vector<std::string> seen;
	// The context is the object itself here, so the handler does not take it as a parameter.
	void add(std::string_view v, error_handler&, int32_t line) {
		seen.push_back(std::string(v) + "@" + std::to_string(line));
	}
};
// As a free function it gets the context first, in the place where other blocks pass their record.
void read_section(file_context& ctx, token_generator& gen, error_handler&, int32_t line) {
	ctx.seen.push_back("section@" + std::to_string(line));
	gen.discard_group();
}
void count_unknown(file_context& ctx, std::string_view key, association_type, std::string_view, error_handler&, int32_t) {
	ctx.seen.push_back("other " + std::string(key));
}
// With no_result the member pointers of fields and flags name the context, and parse_file gives
// nothing back that the caller would need.
inline constexpr auto context_block = parsers::make_block<parsers::no_result, file_context>(
	parsers::field<&file_context::version>("version"), parsers::flag<&file_context::options, 0x2>("fast"),
	parsers::value<&file_context::add>("add"), parsers::group_reader<&read_section>("section"),
	parsers::any_value<&count_unknown>());

TEST(block_parser, blocks_without_result_work_on_their_context) {
	file_context ctx;
	error_handler err("c.txt");
	token_generator gen(std::string_view("version = 3 fast = yes add = q\nsection = { a } zz = 1"));
	parsers::parse_file(context_block, gen, err, ctx);
	EXPECT_EQ(ctx.version, 3);
	EXPECT_EQ(ctx.options, 0x2);
	// "version" and "fast" are known keys, so the fallback logs "zz" alone.
	EXPECT_EQ(ctx.seen, (std::vector<std::string>{"q@1", "section@2", "other zz"}));
	EXPECT_TRUE(err.errors().empty()) << err.errors();
}

} // namespace

// ---- columns of the row a context names, makers of rows and table-typed values ----

namespace {
namespace rows_case {

// A type of its own, so that a column cannot be indexed by a plain integer by mistake.
struct row_id {
	uint8_t value = 0;
};
// A value column indexed by the row's id, and a bit column written through set.
template<typename T>
struct value_column {
	// Three rows, so that the row in use, number 1, has a neighbour on both sides that must stay
	// as it was.
	std::array<T, 3> values{};
	T& operator[](row_id id) {
		return values[id.value];
	}
};
// It has no operator[], so an entry for such a column has to write through set.
struct bit_column {
	std::array<bool, 3> bits{};
	void set(row_id id, bool v) {
		bits[id.value] = v;
	}
};
struct unit_kind {
	value_column<float> speed;
	value_column<uint8_t> size; // narrower than the reader
	value_column<uint32_t> bits;
	value_column<dcon::texture_id> icon;
	value_column<uint16_t> raw_icon;
	value_column<dcon::texture_id> badge;
	value_column<std::vector<std::string>> words;
	bit_column naval;
	bit_column landlocked;
};
// The dictionary holds this record and not a bare id, so the lookup has to take the id out of the
// entry it finds.
struct pending_icon {
	int32_t generator = 0;
	dcon::texture_id id;
};
// A dictionary whose find answers a pointer to the entry, or null.
struct small_map {
	std::vector<std::pair<std::string, dcon::texture_id>> entries;
	// Compares names as written, case included. The pointer leads into the vector, so it is good
	// until the entries change.
	dcon::texture_id const* find(std::string_view name) const {
		for(auto const& e : entries) {
			if(e.first == name)
				return &e.second;
		}
		return nullptr;
	}
};
struct world {
	unit_kind units;
	std::unordered_map<std::string, pending_icon> icons{{"ship", pending_icon{0, dcon::texture_id(7)}}};
	small_map badges{{{"star", dcon::texture_id(3)}}};
};
// Carries the world and the row to write to. It holds a reference, so the world has to outlive it.
struct unit_context {
	world& w;
	row_id id;
	std::vector<std::string> made;
};
// The table is made at compile time and cannot name a world, so it names this function, which
// finds the columns from the context during the parse.
unit_kind& units_of(unit_context& c) {
	return c.w.units;
}
// The return type is deduced, so the function has to be defined before the table that uses it.
auto const& icons_of(unit_context& c) {
	return c.w.icons;
}
auto const& badges_of(unit_context& c) {
	return c.w.badges;
}
constexpr auto unknown_icon = parsers::make_report("Unknown icon ", parsers::report::name, " (", parsers::report::file, " line ",
	parsers::report::line, ")\n");

void word(std::vector<std::string>& words, std::string_view v) {
	words.emplace_back(v);
}
inline constexpr auto words_block = parsers::make_block<std::vector<std::string>, unit_context>(parsers::free_value<&word>());
std::vector<std::string> parse_words(token_generator& gen, error_handler& err, unit_context& ctx) {
	return parsers::parse_block(words_block, gen, err, ctx);
}
// A maker of rows: the name first and the context last.
void make_unit(std::string_view name, token_generator& gen, error_handler&, int32_t line, unit_context& ctx) {
	// The name is copied, as the log is read after the parse.
	ctx.made.push_back(std::string(name) + "@" + std::to_string(line));
	gen.discard_group();
}
// The same for a value key, the value read as the maker's type asks.
void make_tally(std::string_view name, int32_t value, error_handler&, int32_t line, unit_context& ctx) {
	ctx.made.push_back(std::string(name) + "=" + std::to_string(value) + "@" + std::to_string(line));
}

using uk = unit_kind;
// negated stores the opposite of the word read, so "coastal = yes" clears landlocked. In
// column_flag it decides whether the bit is set at all: "visible = yes" does nothing and "visible
// = no" sets 0x10.
inline constexpr auto unit_block = parsers::make_block<parsers::no_result, unit_context>(
	parsers::column<&units_of, &uk::speed>("speed"),
	parsers::column<&units_of, &uk::size>("size"),
	parsers::column<&units_of, &uk::naval>("naval"),
	parsers::column<&units_of, &uk::landlocked, &parsers::negated<>>("coastal"),
	parsers::column_flag<&units_of, &uk::bits, 0x4u>("hidden"),
	parsers::column_flag<&units_of, &uk::bits, 0x10u, &parsers::negated<>>("visible"),
	parsers::column_flag<&units_of, &uk::naval, true>("ship"),
	parsers::column_lookup<&units_of, &uk::icon, &icons_of, &unknown_icon>("icon"),
	parsers::column_lookup<&units_of, &uk::raw_icon, &icons_of, &unknown_icon, parsers::empty_name::ignored>("raw_icon"),
	parsers::column_lookup<&units_of, &uk::badge, &badges_of, &unknown_icon>("badge"),
	parsers::group_column<&parse_words, &units_of, &uk::words>("words"),
	parsers::any_group<&make_unit>(), parsers::any_value<&make_tally>());

TEST(block_parser, columns_of_the_row_the_context_names) {
	world w;
	// This bit and the landlocked one below are set before the parse, so the test can see that the
	// first survives and the second is cleared.
	w.units.bits[row_id{1}] = 0x1;
	w.units.landlocked.bits[1] = true;
	unit_context ctx{w, row_id{1}, {}};
	error_handler err("u.txt");
	// The third line repeats keys with unknown names, an empty name and "no", to show what a later
	// entry may change.
	token_generator gen(std::string_view("speed = 2.5 size = 300 naval = yes coastal = yes hidden = yes visible = yes\n"
										 "icon = ship raw_icon = ship words = { a b } crew = 12 tank = { x } badge = star\n"
										 "icon = boat raw_icon = \"\" hidden = no visible = no ship = no badge = moon"));
	parsers::parse_file(unit_block, gen, err, ctx);
	// Only the named row changes.
	EXPECT_EQ(w.units.speed.values, (std::array<float, 3>{0.0f, 2.5f, 0.0f}));
	EXPECT_EQ(w.units.size[row_id{1}], uint8_t(300 & 0xFF));
	// "ship = no" on the last line does not undo "naval = yes", because a column flag writes when
	// it is on and otherwise leaves the row alone.
	EXPECT_EQ(w.units.naval.bits, (std::array<bool, 3>{false, true, false}));
	EXPECT_FALSE(w.units.landlocked.bits[1]); // a negated reader stores the opposite
	// Bits are only ever set: "hidden = no" keeps 0x4, "visible = no" sets 0x10, the row's 0x1 stays.
	EXPECT_EQ(w.units.bits[row_id{1}], 0x1u | 0x4u | 0x10u);
	EXPECT_EQ(w.units.bits[row_id{0}], 0u);
	EXPECT_EQ(w.units.icon[row_id{1}], dcon::texture_id(7)); // the entry's id; an unknown name leaves it
	EXPECT_EQ(w.units.raw_icon[row_id{1}], 7);
	EXPECT_EQ(w.units.words[row_id{1}], (std::vector<std::string>{"a", "b"}));
	// Neither name is in the table. The brace sends tank to the maker of rows, while crew goes to
	// the maker of values.
	EXPECT_EQ(ctx.made, (std::vector<std::string>{"crew=12@2", "tank@2"}));
	EXPECT_EQ(w.units.badge[row_id{1}], dcon::texture_id(3));
	// The empty raw_icon is missing here because its entry ignores empty names.
	EXPECT_EQ(err.errors(), "Unknown icon boat (u.txt line 3)\nUnknown icon moon (u.txt line 3)\n");
}

// A key table naming each key's reader; the handler is instantiated for the type it picks.
enum class reader : uint8_t { yes_no, number, integer, text, text_or_number };
struct typed_log {
	std::vector<std::string> seen;
};
// The branches are chosen at compile time, which they have to be: std::to_string does not take a
// string_view, so a plain if would not compile for text.
template<typename V>
void record_typed(typed_log& log, V v) {
	if constexpr(std::is_same_v<V, std::string_view>)
		log.seen.push_back("text " + std::string(v));
	else if constexpr(std::is_same_v<V, bool>)
		log.seen.push_back(v ? "bool yes" : "bool no");
	else if constexpr(std::is_same_v<V, float>)
		log.seen.push_back("float " + std::to_string(v));
	else
		log.seen.push_back("int " + std::to_string(v));
}
// The entry picks the value type from the reader and then takes handler for that type, so one name
// covers all the instances of record_typed.
struct typed_keys {
	template<typename V>
	static constexpr auto handler = &record_typed<V>;
};
inline constexpr auto typed_block = parsers::make_block<parsers::no_result, typed_log>(
	parsers::typed_value<reader::yes_no, typed_keys>("a"), parsers::typed_value<reader::number, typed_keys>("b"),
	parsers::typed_value<reader::integer, typed_keys>("c"), parsers::typed_value<reader::text, typed_keys>("d"),
	parsers::typed_value<reader::text_or_number, typed_keys>("e"));

TEST(block_parser, table_typed_values) {
	typed_log log;
	error_handler err("v.txt");
	token_generator gen(std::string_view("a = yes b = 1.5 c = 7 d = 1.5 e = yes"));
	parsers::parse_file(typed_block, gen, err, log);
	// The same "1.5" arrives as a float under b and as text under d, so the key and not the look
	// of the value picks the type. std::to_string writes six decimals, hence 1.500000.
	EXPECT_EQ(log.seen, (std::vector<std::string>{"bool yes", "float 1.500000", "int 7", "text 1.5", "text yes"}));
	EXPECT_TRUE(err.errors().empty()) << err.errors();
}

} // namespace rows_case
} // namespace

} // namespace text_block_parser_test
