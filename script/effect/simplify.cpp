// Effect simplification: members simplified one by one with block moves inside the one buffer.
#include "script/effect/simplify.hpp"

#include <cstring>

#include "script/effect/codes.hpp"

namespace effect {

namespace {

// Removes `count` words at `at` from a node of `length` words; returns the new length.
int32_t remove_words(uint16_t* node, int32_t length, int32_t at, int32_t count) noexcept {
	std::memmove(node + at, node + at + count, size_t(length - at - count) * sizeof(uint16_t));
	return length - count;
}

// Simplifies the member at `at`; returns the node's new length, the member's new length in `member`.
int32_t simplify_member(uint16_t* node, int32_t length, int32_t at, int32_t& member) noexcept {
	int32_t const old_length = node_length(node + at);
	member = simplify_effect(node + at);
	if(member != old_length)
		length = remove_words(node, length, at + member, old_length - member);
	return length;
}

bool plain_global_effect(uint16_t word) noexcept {
	auto const c = word & code_mask;
	return c == set_global_flag || c == clr_global_flag || (c >= clr_global_flags_2 && c <= clr_global_flags_12) ||
		c == change_province_name_of_number || c == integer_scope;
}

// Simplifies the members from `at` on, merging runs of single global flag clears.
int32_t simplify_members(uint16_t* node, int32_t length, int32_t at) noexcept {
	while(at < length) {
		int32_t member = 0;
		length = simplify_member(node, length, at, member);
		if(member == 0)
			continue;
		if((node[at] & code_mask) == clr_global_flag) {
			int32_t run = 1;
			int32_t next = at + 2;
			while(run < 9 && next < length) {
				int32_t following = 0;
				length = simplify_member(node, length, next, following);
				if(following == 0)
					continue;
				if((node[next] & code_mask) != clr_global_flag)
					break;
				++run;
				next += 2;
			}
			if(run > 1) {
				node[at] = clr_global_flags_code(run);
				for(int32_t i = 1; i < run; ++i)
					node[at + 1 + i] = node[at + 1 + 2 * i];
				length = remove_words(node, length, at + 1 + run, run - 1);
			}
			member = 1 + run;
		}
		at += member;
	}
	return length;
}

// True when the scope's first member fills the whole node.
bool scope_has_single_member(uint16_t const* node) noexcept {
	int32_t const header = 1 + scope_extra_header_words(node[0]);
	if(int32_t(node[1]) <= header)
		return false;
	return int32_t(node[1]) == header + node_length(node + 1 + header);
}

} // namespace

int32_t simplify_effect(uint16_t* node) noexcept {
	auto const code = node[0] & code_mask;
	if(code < first_scope_code)
		return 1 + data_sizes[code];
	int32_t length = 1 + int32_t(node[1]);

	if(code == random_list_scope) {
		// Code, size, total; then a chance word before each member. The total stays as it was.
		int32_t at = 3;
		while(at < length) {
			int32_t member = 0;
			length = simplify_member(node, length, at + 1, member);
			if(member == 0)
				length = remove_words(node, length, at, 1);
			else
				at += 1 + member;
		}
		node[1] = uint16_t(length - 1);
		return length;
	}

	length = simplify_members(node, length, 2 + scope_extra_header_words(node[0]));
	node[1] = uint16_t(length - 1);
	if((node[0] & scope_has_limit) != 0 && node[2] == 0) {
		length = remove_words(node, length, 2, 1);
		node[0] = uint16_t(node[0] & ~scope_has_limit);
		node[1] = uint16_t(length - 1);
	}
	bool const plain_scope = (node[0] & (scope_has_limit | is_random_scope)) == 0;

	if(code == generic_scope) {
		if(length == 2)
			return 0;
		if(!plain_scope || !scope_has_single_member(node))
			return length;
		return remove_words(node, length, 0, 2);
	}
	if(code == owner_scope_province && plain_scope) {
		for(int32_t at = 2; at < length; at += node_length(node + at)) {
			if(!plain_global_effect(node[at]))
				return length;
		}
		return remove_words(node, length, 0, 2);
	}
	if(code == integer_scope && plain_scope && scope_has_single_member(node) &&
		(node[3] & code_mask) == change_province_name) {
		uint16_t const province = node[2];
		node[0] = change_province_name_of_number;
		node[1] = node[4];
		node[2] = node[5];
		node[3] = province;
		return 4;
	}
	return length;
}

} // namespace effect
