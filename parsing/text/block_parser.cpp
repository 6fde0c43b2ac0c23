// The token loop shared by every block parser: keys, relations, values, groups and what is reported.
#include "parsing/text/block_parser.hpp"

#include "platform/assertion.hpp"

namespace parsers::detail {

// Tables are compiled at compile time, where these stop the build; a table built at run time
// with the same fault is a programming error.
void duplicate_keyword_in_block() {
	ENGINE_ASSERT(false, "a keyword occurs twice in a block table");
}
void empty_keyword_in_block() {
	ENGINE_ASSERT(false, "a block table has an empty keyword");
}
void keyword_with_upper_case_letter() {
	ENGINE_ASSERT(false, "a block table keyword has an upper-case letter");
}

bool run_block(block_view const& b, token_generator& gen, error_handler& err, void* result, void* ctx, bool top_level) {
	if(gen.nesting >= max_nesting_depth) {
		// The "{" is consumed; report where it stands and skip without recursing.
		err.nesting_too_deep(gen.current_line, max_nesting_depth);
		gen.discard_group();
		return false;
	}
	++gen.nesting;

	// Each key's relation and value (or "{") are taken with get(), not looked at first: the same
	// tokens in the same order, without moving them through the look-ahead slots. A token that is
	// no relation is put back for the next turn.
	token_and_type t = gen.get();
	while(t.type != token_type::close_brace && t.type != token_type::end_of_file) {
		if(t.type == token_type::open_brace) {
			if(b.free_group) {
				b.free_group(result, gen, err, t.line, ctx);
			} else {
				err.unhandled_free_group(t);
				gen.discard_group();
			}
			t = gen.get();
			continue;
		}
		token_and_type const relation = gen.get();
		if(relation.type != token_type::special_identifier) {
			gen.put_back(relation);
			if(b.free_value)
				b.free_value(result, t, err, ctx);
			else
				err.unhandled_free_value(t);
		} else if(token_and_type const v = gen.get(); v.type == token_type::open_brace) {
			if(auto const* e = find_key(b.groups, b.group_count, b.group_slots, b.group_slot_mask, t.content)) {
				if(e->call)
					e->call(result, gen, err, t.line, ctx);
				else
					gen.discard_group();
			} else if(b.any_group) {
				b.any_group(result, t.content, gen, err, t.line, ctx);
			} else {
				err.unhandled_group_key(t);
				gen.discard_group();
			}
		} else {
			// "=" is nearly every relation: read here, the others by the reader.
			association_type const a = relation.content.size() == 1 && relation.content[0] == '='
				? association_type::eq_default
				: parse_association_type(relation.content, relation.line, err);
			if(auto const* e = find_key(b.values, b.value_count, b.value_slots, b.value_slot_mask, t.content)) {
				if(e->call)
					e->call(result, a, v, err, t.line, ctx);
			} else if(b.any_value) {
				b.any_value(result, t.content, a, v, err, t.line, ctx);
			} else {
				err.unhandled_association_key(t);
			}
		}
		t = gen.get();
	}

	--gen.nesting;
	if(top_level && t.type == token_type::close_brace)
		err.stray_close_brace(t.line);
	if(b.finish)
		b.finish(result, ctx);
	return true;
}

} // namespace parsers::detail
