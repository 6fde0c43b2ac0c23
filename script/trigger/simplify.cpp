// Negation and simplification of condition nodes, all inside the caller's buffer.
#include "script/trigger/simplify.hpp"

#include <cstring>

#include "script/trigger/codes.hpp"

namespace trigger {

namespace {

int32_t header_words(uint16_t code_word) noexcept {
	return scope_has_parameter(code_word) ? 3 : 2;
}
bool is_scope(uint16_t code_word) noexcept {
	return (code_word & code_mask) >= first_scope_code;
}
// Removes `count` words at `at` from a node of `length` words starting at `node`.
void remove_words(uint16_t* node, int32_t length, uint16_t* at, int32_t count) noexcept {
	auto const tail = int32_t((node + length) - (at + count));
	std::memmove(at, at + count, size_t(tail) * sizeof(uint16_t));
}

} // namespace

void invert_node(uint16_t* node) noexcept {
	uint16_t const w = node[0];
	if(is_scope(w)) {
		uint16_t r = uint16_t(w ^ is_disjunctive_scope);
		if(scope_iterates(w & code_mask))
			r = uint16_t(r ^ is_existence_scope);
		else
			r = uint16_t(r & ~is_existence_scope);
		node[0] = r;
	} else {
		node[0] = uint16_t((w & ~association_mask) | inverse_association(uint16_t(w & association_mask)));
	}
}

uint16_t* invert_subtrigger(uint16_t* node) noexcept {
	uint16_t* const end = node + node_length(node);
	bool const scope = is_scope(node[0]);
	int32_t const header = scope ? header_words(node[0]) : 0;
	invert_node(node);
	if(scope) {
		for(uint16_t* m = node + header; m < end;)
			m = invert_subtrigger(m);
	}
	return end;
}

namespace {

// A scope holding no member (size word at most its header).
bool scope_is_empty(uint16_t const* node) noexcept {
	return node[1] <= (scope_has_parameter(node[0]) ? 2 : 1);
}

} // namespace

int32_t simplify_trigger(uint16_t* node) noexcept {
	if(!is_scope(node[0]))
		return 1 + data_sizes[node[0] & code_mask];
	if(scope_is_empty(node))
		return 0;

	int32_t const header = header_words(node[0]);
	int32_t length = 1 + int32_t(node[1]);

	// Members first, closing the gaps they leave.
	for(uint16_t* m = node + header; m < node + length;) {
		int32_t const old_length = node_length(m);
		int32_t const new_length = simplify_trigger(m);
		if(new_length != old_length) {
			remove_words(node, length, m + new_length, old_length - new_length);
			length -= old_length - new_length;
		}
		m += new_length;
	}
	node[1] = uint16_t(length - 1);

	if((node[0] & code_mask) == (placeholder_not_scope & code_mask)) {
		invert_subtrigger(node);
		node[0] = uint16_t((node[0] & ~code_mask) | scope_code::generic_scope);
	}

	if(node[0] == scope_code::generic_scope || node[0] == or_generic_scope) {
		// Like groups dissolve into this one; their members are walked next.
		for(uint16_t* m = node + header; m < node + length;) {
			if(m[0] == node[0]) {
				remove_words(node, length, m, 2);
				length -= 2;
			} else {
				m += node_length(m);
			}
		}
		node[1] = uint16_t(length - 1);
	}

	if(length > header) {
		uint16_t* const member = node + header;
		if(member + node_length(member) == node + length) {
			if((node[0] & code_mask) == scope_code::generic_scope) {
				// The group is replaced by its only member.
				remove_words(node, length, node, 2);
				length -= 2;
				if(!is_scope(node[0]))
					return length;
			} else if((member[0] & code_mask) == scope_code::generic_scope) {
				// The member's members become this scope's; the scope takes the member's or flag.
				uint16_t const member_or = uint16_t(member[0] & is_disjunctive_scope);
				uint16_t const member_size = member[1];
				remove_words(node, length, member, 2);
				length -= 2;
				node[1] = uint16_t(member_size + (header == 3 ? 1 : 0));
				node[0] = uint16_t((node[0] & ~is_disjunctive_scope) | member_or);
			}
		}
	}
	if(!is_scope(node[0]))
		return length;
	return scope_is_empty(node) ? 0 : length;
}

} // namespace trigger
