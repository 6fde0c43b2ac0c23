// Fuzz target: the lexer, the block-parser frame with every kind of entry, and the small readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "parsing/text/block_parser.hpp"
#include "platform/assertion.hpp"
#include "parsing/definitions/bookmarks.hpp"
#include "parsing/mods/mod_file.hpp"

namespace {

struct fuzz_context {
	int32_t second_passes = 0;
};

struct node {
	int64_t sum = 0;
	uint32_t tags = 0;
	std::vector<std::string> words;
};

void check(bool ok) {
	ENGINE_ASSERT(ok, "the parse disagrees with the reference walk");
}

node parse_node(parsers::token_generator& gen, parsers::error_handler& err, fuzz_context& ctx);

void on_int(node& n, parsers::association_type, int32_t v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += v;
}
void on_uint(node& n, parsers::association_type, uint32_t v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += v;
}
void on_float(node& n, parsers::association_type, float v, parsers::error_handler&, int32_t, fuzz_context&) {
	check(v == v); // never NaN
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
void on_word(node& n, std::string_view v, parsers::error_handler&, int32_t, fuzz_context&) {
	if(n.words.size() < 16)
		n.words.emplace_back(v);
}
void on_any(node& n, std::string_view key, parsers::association_type, bool v, parsers::error_handler&, int32_t, fuzz_context&) {
	n.sum += int64_t(key.size()) + v;
}
// Keeps a copy for a second pass, as the scenario builder does, then skips the group.
void on_any_group(node& n, std::string_view, parsers::token_generator& gen, parsers::error_handler& err, int32_t, fuzz_context& ctx) {
	auto copy = gen;
	gen.discard_group();
	if(ctx.second_passes < 8) {
		++ctx.second_passes;
		n.sum += parse_node(copy, err, ctx).sum;
	}
}
void done(node& n, fuzz_context&) {
	n.sum &= 0xFFFF;
}

inline constexpr auto node_block = parsers::make_block<node, fuzz_context>(parsers::value<&on_int>("int"),
	parsers::value<&on_uint>("uint"), parsers::value<&on_float>("float"), parsers::value<&on_date>("date"),
	parsers::value<&on_tag, &parsers::parse_tag>("tag"), parsers::value<&on_rel>("relation"), parsers::ignore_value("ignored"),
	parsers::group<&parse_node, &on_child>("child"), parsers::group<&parse_node>("dropped"),
	parsers::free_group<&parse_node, &on_child>(), parsers::free_value<&on_word>(), parsers::any_value<&on_any>(),
	parsers::any_group<&on_any_group>(), parsers::finish<&done>());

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
			check(t.content.data() >= begin && t.content.data() + t.content.size() <= end);
			if(t.type == parsers::token_type::identifier)
				check(!t.content.empty());
		}
		check(gen.get().type == parsers::token_type::end_of_file);
	}
	{
		parsers::error_handler err("fuzz.txt");
		fuzz_context ctx;
		parsers::token_generator gen(begin, end);
		parsers::parse_file(node_block, gen, err, ctx);
		check(gen.nesting == 0);
	}
	{
		parsers::error_handler err("fuzz.txt");
		parsers::token_generator gen(begin, end);
		gen.get();
		gen.discard_group();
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
		check(!list.empty());
	}
	for(char const* p = begin; p < end; p = parsers::csv_advance_to_next_line(p, end)) {
	}
	return 0;
}
