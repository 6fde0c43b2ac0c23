// The words of a condition node as its code sees them: the code word, and each payload word read as
// the value that the code table's payload kind says it holds (trigger/codes.hpp). A code reads its
// payload only through this view, so that a word cannot be read as another kind: asking for a word
// where no value begins, or for another type than the table's, does not compile.
#pragma once
#include <bit>
#include <cstdint>
#include <type_traits>

#include "script/trigger/codes.hpp"
#include "script/trigger/eval/lanes.hpp"

namespace trigger {

// The number of a global flag: its position among the global flags plus one, 0 for none (the flags
// are no kind of the container).
using global_flag_id = dcon::id16<struct global_flag_id_tag>;

namespace detail {
template<typename T>
struct payload_value {
	using type = T;
};
// The type of the value that begins at a word of kind k; void where none begins (no word, or the high
// half of a 32-bit value).
template<payload_kind k>
constexpr auto payload_value_of() {
	using pk = payload_kind;
	if constexpr(k == pk::float_low)
		return payload_value<float>{};
	else if constexpr(k == pk::int32_low)
		return payload_value<int32_t>{};
	else if constexpr(k == pk::text_key_int32_low)
		return payload_value<dcon::text_key>{};
	else if constexpr(k == pk::unit_name_int32_low)
		return payload_value<dcon::unit_name_id>{};
	else if constexpr(k == pk::count || k == pk::canal_index)
		return payload_value<uint16_t>{};
	else if constexpr(k == pk::signed_count || k == pk::hundredths)
		return payload_value<int16_t>{};
	else if constexpr(k == pk::religion_id)
		return payload_value<dcon::religion_id>{};
	else if constexpr(k == pk::culture_id)
		return payload_value<dcon::culture_id>{};
	else if constexpr(k == pk::ideology_id)
		return payload_value<dcon::ideology_id>{};
	else if constexpr(k == pk::modifier_id)
		return payload_value<dcon::modifier_id>{};
	else if constexpr(k == pk::national_identity_id)
		return payload_value<dcon::national_identity_id>{};
	else if constexpr(k == pk::commodity_id)
		return payload_value<dcon::commodity_id>{};
	else if constexpr(k == pk::factory_type_id)
		return payload_value<dcon::factory_type_id>{};
	else if constexpr(k == pk::cb_type_id)
		return payload_value<dcon::cb_type_id>{};
	else if constexpr(k == pk::issue_option_id)
		return payload_value<dcon::issue_option_id>{};
	else if constexpr(k == pk::provincial_flag_id)
		return payload_value<dcon::province_flag_key>{};
	else if constexpr(k == pk::global_flag_id)
		return payload_value<global_flag_id>{};
	else if constexpr(k == pk::stored_trigger_id)
		return payload_value<dcon::stored_trigger_id>{};
	else if constexpr(k == pk::culture_group_id)
		return payload_value<dcon::culture_group_id>{};
	else if constexpr(k == pk::technology_id)
		return payload_value<dcon::technology_id>{};
	else if constexpr(k == pk::invention_id)
		return payload_value<dcon::invention_id>{};
	else if constexpr(k == pk::crime_id)
		return payload_value<dcon::crime_id>{};
	else if constexpr(k == pk::rebel_type_id)
		return payload_value<dcon::rebel_type_id>{};
	else if constexpr(k == pk::government_type_id)
		return payload_value<dcon::government_type_id>{};
	else if constexpr(k == pk::province_id)
		return payload_value<dcon::province_id>{};
	else if constexpr(k == pk::state_definition_id)
		return payload_value<dcon::state_definition_id>{};
	else if constexpr(k == pk::region_id)
		return payload_value<dcon::region_id>{};
	else if constexpr(k == pk::pop_type_id)
		return payload_value<dcon::pop_type_id>{};
	else if constexpr(k == pk::reform_option_id)
		return payload_value<dcon::reform_option_id>{};
	else if constexpr(k == pk::issue_id)
		return payload_value<dcon::issue_id>{};
	else if constexpr(k == pk::reform_id)
		return payload_value<dcon::reform_id>{};
	else if constexpr(k == pk::national_flag_id)
		return payload_value<dcon::national_flag_key>{};
	else if constexpr(k == pk::national_variable_id)
		return payload_value<dcon::national_variable_key>{};
	else if constexpr(k == pk::national_focus_id)
		return payload_value<dcon::national_focus_id>{};
	else
		return payload_value<void>{};
}

// The value of kind k that begins at w[0]. An id is its stored value in the id's width: the ids of
// 8 bits (religions, ideologies, commodities, pop types, governments, issues, reforms, focuses) are
// the word's low byte.
template<payload_kind k, typename T>
inline T read_payload(uint16_t const* w) noexcept {
	if constexpr(std::is_same_v<T, float>) {
		return std::bit_cast<float>(uint32_t(w[0]) | (uint32_t(w[1]) << 16));
	} else if constexpr(std::is_same_v<T, int32_t>) {
		return int32_t(uint32_t(w[0]) | (uint32_t(w[1]) << 16));
	} else if constexpr(k == payload_kind::text_key_int32_low || k == payload_kind::unit_name_int32_low) {
		// Stored less one, so that the empty key reads as 0xFFFFFFFF and wraps back to 0.
		return T((uint32_t(w[0]) | (uint32_t(w[1]) << 16)) + 1u);
	} else if constexpr(dcon::is_typed_id_v<T>) {
		return T(typename T::value_base_t(w[0]));
	} else {
		return T(w[0]);
	}
}
} // namespace detail

// The type a payload value beginning at a word of kind k is read as (void: none begins there).
template<payload_kind k>
using payload_value_t = typename decltype(detail::payload_value_of<k>())::type;

// The kind of payload word i (1 to 3, as the node's words are numbered) of a code; none for a scope.
template<uint16_t code, int i>
constexpr payload_kind payload_kind_at() noexcept {
	static_assert(i >= 1 && i <= 3, "a condition code has at most three payload words, numbered 1 to 3");
	if constexpr(code < leaf_code_count)
		return payload_kinds[code][i - 1];
	else
		return payload_kind::none;
}

// The node of code `c` (a leaf or a scope): its code word and its payload by position.
template<uint16_t c>
class leaf_words {
public:
	explicit leaf_words(uint16_t const* node) noexcept : words_(node) { }

	// The code word, whose comparison bits compare_op and compare_to_true read.
	uint16_t code() const noexcept { return words_[0]; }

	// The value that begins at payload word i, as the type its kind gives. T may be named to say at
	// the call what the word holds; it must be the table's type.
	template<int i, typename T = payload_value_t<payload_kind_at<c, i>()>>
	T get() const noexcept {
		using table_type = payload_value_t<payload_kind_at<c, i>()>;
		static_assert(!std::is_void_v<table_type>, "the code table has no payload value beginning at this word of this code");
		static_assert(std::is_same_v<T, table_type>, "the code table holds another kind of value at this word of this code");
		return detail::read_payload<payload_kind_at<c, i>(), T>(words_ + i);
	}
	// An id of payload word i as a single slot (its row; empty for id 0), of the id's slot kind.
	template<int i>
	auto slot() const noexcept {
		using id = decltype(get<i>());
		static_assert(dcon::is_typed_id_v<id>, "only an id word names a row");
		return one_of<kind_of_id<id>>{get<i>().index()};
	}

	// A scope's node, for the walk over its members.
	uint16_t const* scope() const noexcept
		requires(c >= first_scope_code)
	{
		return words_;
	}
	// A scope's parameter word, as the type its kind gives.
	auto parameter() const noexcept
		requires(c >= first_scope_code && scope_parameter_kind(c) != payload_kind::none)
	{
		constexpr payload_kind k = scope_parameter_kind(c);
		return detail::read_payload<k, payload_value_t<k>>(words_ + 2);
	}

private:
	uint16_t const* words_;
};

// The parameter of a scope node of code `code`, as the type its kind gives (for walks that receive
// the scope's words).
template<uint16_t code>
inline auto scope_parameter(uint16_t const* node) noexcept {
	return leaf_words<code>(node).parameter();
}

} // namespace trigger
