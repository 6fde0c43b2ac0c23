// Fuzz target: the lexer, the block-parser frame with every kind of entry, and the small readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "parsing/text/block_parser.hpp"
#include "platform/assertion.hpp"
#include "parsing/definitions/bookmarks.hpp"
#include "parsing/mods/mod_file.hpp"

namespace {

struct fuzz_context {
	// Shared by the whole parse, nested nodes included, because the same context is handed down
	// each parse_node call. It caps second passes at eight in total, not eight per group.
	int32_t second_passes = 0;
	std::unordered_map<std::string, int32_t> names{{"known", 7}};
};

struct inner_fields {
	uint8_t narrow = 0;
	int16_t shade = 0;
	std::string label;
};

struct node {
	// Wide enough that adding many 32-bit values does not overflow a signed type.
	int64_t sum = 0;
	uint32_t tags = 0;
	std::vector<std::string> words;
	inner_fields inner;
	uint16_t flags = 0;
	int32_t named = 0;
};

constexpr auto unknown_name = parsers::make_report("unknown name ", parsers::report::name, " (", parsers::report::file, " line ",
	parsers::report::line, ")\n");

void check(bool ok) {
	ENGINE_ASSERT(ok, "the parse disagrees with the reference walk");
}

// Declared ahead because the two call each other: node_block names parse_node for its groups, and
// parse_node reads through node_block.
node parse_node(parsers::token_generator& gen, parsers::error_handler& err, fuzz_context& ctx);

void on_int(node& n, parsers::association_type, int32_t v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += v;
}
void on_uint(node& n, parsers::association_type, uint32_t v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += v;
}
void on_float(node& n, parsers::association_type, float v, parsers::error_handler&, int32_t, fuzz_context&) {
	// NaN is the one value that differs from itself.
	check(v == v); // never NaN
	// Adds only whether the value is positive; converting a huge float back to the integer sum
	// would be undefined.
	n.sum += v > 0 ? 1 : 0;
}
void on_date(node& n, parsers::association_type, sys::year_month_day v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += v.month + v.day;
}
void on_tag(node& n, parsers::association_type, uint32_t v, parsers::error_handler&, int32_t, fuzz_context&) {
	check(v < (1u << 24));
	n.tags |= v;
}
void on_rel(node& n, parsers::association_type, parsers::association_type v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += int(v);
}
void on_child(node& n, node&& c, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += c.sum;
}
// Keeps the first 16 words as copies, so memory stays bounded however many the input holds; later
// ones are dropped.
void on_word(node& n, std::string_view v, parsers::error_handler&, int32_t, fuzz_context&) {
	if(n.words.size() < 16)
		n.words.emplace_back(v);
}
void on_any(node& n, std::string_view key, parsers::association_type, bool v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += int64_t(key.size()) + v;
}
// Keeps a copy for a second pass, as the scenario builder does, then skips the group.
void on_any_group(node& n, std::string_view, parsers::token_generator& gen, parsers::error_handler& err, int32_t, fuzz_context& ctx) {
	// The copy must come before the discard, which moves gen past the group. It carries its own
	// position, line and look-ahead, so reading it leaves gen alone.
	auto copy = gen;
	gen.discard_group();
	if(ctx.second_passes < 8) {
		++ctx.second_passes;
		n.sum += parse_node(copy, err, ctx).sum;
	}
}
void done(node& n, fuzz_context&) {
	// Keeps the low 16 bits, so a negative sum turns positive: -1 becomes 65535.
	n.sum &= 0xFFFF;
}
void on_short(node& n, int32_t v) {
	n.sum += v & 0xFF;
}
void on_label(inner_fields& f, std::string_view v, parsers::error_handler&, int32_t line) {
	f.label = std::string(v.substr(0, 8)) + std::to_string(line);
}

// Mixes named entries with the free and any entries that take what no name matches. "child" and
// "dropped" both parse a nested node, but only "child" has a handler to add its sum.
inline constexpr auto node_block = parsers::make_block<node, fuzz_context>(parsers::value<&on_int>("int"),
	parsers::value<&on_uint>("uint"), parsers::value<&on_float>("float"), parsers::value<&on_date>("date"),
	parsers::value<&on_tag, &parsers::parse_tag>("tag"), parsers::value<&on_rel>("relation"), parsers::ignore_value("ignored"),
	parsers::group<&parse_node, &on_child>("child"), parsers::group<&parse_node>("dropped"),
	parsers::free_group<&parse_node, &on_child>(), parsers::free_value<&on_word>(), parsers::any_value<&on_any>(),
	parsers::any_group<&on_any_group>(), parsers::finish<&done>(), parsers::value<&on_short>("short"),
	parsers::field<parsers::at<&node::inner, &inner_fields::narrow>>("narrow"),
	parsers::field<parsers::at<&node::inner, &inner_fields::shade>>("shade"), parsers::value_at<&node::inner, &on_label>("label"),
	parsers::flag<&node::flags, uint16_t(0x8001)>("flag"), parsers::lookup<&fuzz_context::names, &node::named, &unknown_name>("name"),
	parsers::ignore_group("skipped"));

node parse_node(parsers::token_generator& gen, parsers::error_handler& err, fuzz_context& ctx) {
	return parsers::parse_block(node_block, gen, err, ctx);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	// Exact-size heap copy so reads past the end are caught.
	std::vector<char> buffer(data, data + size);
	char const* const begin = buffer.data();
	char const* const end = begin + size;

	{
		parsers::token_generator gen(begin, end);
		int32_t last_line = 1;
		for(;;) {
			auto const t = gen.get();
			check(t.line >= last_line);
			last_line = t.line;
			if(t.type == parsers::token_type::end_of_file)
				break;
			// Token text is a view into the input, so it must lie within the buffer. The
			// end-of-file token has already left the loop and is not held to this.
			check(t.content.data() >= begin && t.content.data() + t.content.size() <= end);
			if(t.type == parsers::token_type::identifier)
				check(!t.content.empty());
		}
		// Asking again after the end must give end-of-file again.
		check(gen.get().type == parsers::token_type::end_of_file);
	}
	{
		parsers::error_handler err("fuzz.txt");
		fuzz_context ctx;
		parsers::token_generator gen(begin, end);
		parsers::parse_file(node_block, gen, err, ctx);
		// Holds for unbalanced braces too.
		check(gen.nesting == 0);
	}
	{
		// Skipping a group by scanning bytes must end where taking its tokens ends, with the same
		// line and look-ahead: after each of the first "{" tokens, with 0 to 2 tokens peeked.
		parsers::token_generator walker(begin, end);
		int32_t braces = 0;
		for(auto t = walker.get(); t.type != parsers::token_type::end_of_file && braces < 24; t = walker.get()) {
			if(t.type != parsers::token_type::open_brace)
				continue;
			// With three peek depths for each brace, at most 72 groups are scanned again, which
			// bounds the work on brace-heavy input.
			++braces;
			for(int peeked = 0; peeked <= 2; ++peeked) {
				// A copy, so the walker stays just inside this brace and goes on to meet the
				// nested ones.
				auto scan = walker;
				if(peeked == 1)
					scan.peek();
				else if(peeked == 2)
					scan.peek_second();
				// Copied after the peeking, so both ways of skipping start from the same
				// look-ahead.
				auto tokens = scan;
				scan.discard_group();
				// The opening brace is already taken, so the group's own closing brace brings
				// depth to -1. For "a { b } c }" it goes 1, 0, -1. An unclosed group runs to the
				// end of the input.
				int32_t depth = 0;
				while(!tokens.at_end()) {
					auto const u = tokens.get();
					if(u.type == parsers::token_type::open_brace)
						++depth;
					else if(u.type == parsers::token_type::close_brace && --depth < 0)
						break;
				}
				check(scan.position == tokens.position && scan.current_line == tokens.current_line);
				// Compares addresses, not text, so equal words at different places do not pass.
				check(scan.peek_1.type == tokens.peek_1.type && scan.peek_1.content.data() == tokens.peek_1.content.data());
				check(scan.peek_2.type == tokens.peek_2.type && scan.peek_2.content.data() == tokens.peek_2.content.data());
			}
		}
	}
	{
		parsers::error_handler err;
		parsers::token_generator gen(begin, end);
		auto const m = parsers::parse_mod_file(gen, err);
		check(parsers::is_safe_mod_folder(m.path));
	}
	{
		parsers::error_handler err("bookmarks.txt");
		std::vector<parsers::bookmark_definition> list;
		parsers::token_generator gen(begin, end);
		parsers::parse_bookmarks_file(gen, err, list);
		// Even empty input must leave an entry in the list.
		check(!list.empty());
	}
	// The walk itself is the test: each call must move forward, or the loop would not end.
	for(char const* p = begin; p < end; p = parsers::csv_advance_to_next_line(p, end)) {
	}
	return 0;
}
