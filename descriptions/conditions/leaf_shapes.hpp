// The shapes of a leaf condition's line, as types to compose: a leaf describer is
// `describe_line<parts...>`, one instance per row of the leaf tables. A line is opened at the
// indentation, starts with the mark or bullet, gets its parts in order and is closed.
//
// Parts: labelled<L, V> (label, comparison word, value), has_labelled<L, V>, compared<V> (comparison
// word, value), has_compared<V>, space, piece<V> (a value on its own), markup<K> (a key's localised
// text with its markup, a name key of 0 adding nothing). Values: key<"name"> (a key's plain text),
// u16<w> / i16<w> (payload word w as a whole number), real<w, form> (the float in words w and w + 1),
// name<Id, w> (the plain name of the object whose id is payload word w, or its low byte), province<w>
// (a linked province).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "descriptions/conditions/frame.hpp"
#include "descriptions/conditions/pieces.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui::conditions {

template<size_t N>
struct literal {
	char text[N] = {};
	constexpr literal(char const (&s)[N]) {
		for(size_t i = 0; i < N; ++i)
			text[i] = s[i];
	}
	[[nodiscard]] constexpr std::string_view view() const {
		return std::string_view(text, N - 1);
	}
};

// What a part sees: the node, the slots, the open box and a buffer that owns a value's text while it
// is written.
struct line_context {
	uint16_t const* node;
	sys::state& state;
	text::layout_base& layout;
	text::layout_box& box;
	int32_t primary;
	int32_t this_slot;
	int32_t from_slot;
	std::string buffer;
	std::string second_buffer;
};

// ---- values ----

template<literal K>
struct key {
	static text::substitution get(line_context& cx, std::string& buffer) {
		buffer = text::key_name_to_plain_string(cx.state, K.view());
		return std::string_view(buffer);
	}
};
template<int W>
struct u16 {
	static text::substitution get(line_context& cx, std::string&) {
		return int64_t(cx.node[W]);
	}
};
template<int W>
struct i16 {
	static text::substitution get(line_context& cx, std::string&) {
		return int64_t(int16_t(cx.node[W]));
	}
};
// percent_of_hundred: a number stored in percent, shown as a percentage.
enum class real_form : uint8_t { three, two, one, percent, percent_of_hundred, money, whole };
template<int W, real_form F>
struct real {
	static text::substitution get(line_context& cx, std::string&) {
		float const v = payload_float(cx.node, W);
		switch(F) {
		case real_form::three:
			return text::fp_three_places{v};
		case real_form::two:
			return text::fp_two_places{v};
		case real_form::one:
			return text::fp_one_place{v};
		case real_form::percent:
			return text::percentage{v};
		case real_form::percent_of_hundred:
			return text::percentage{v / 100.0f};
		case real_form::money:
			return text::money{v};
		default:
			return whole_of(v);
		}
	}
};

[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::government_type_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::province_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::modifier_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::commodity_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::rebel_type_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::technology_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::invention_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::stored_trigger_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::culture_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::culture_group_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::religion_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::ideology_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::pop_type_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::factory_type_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::issue_option_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::cb_type_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::state_definition_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::region_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::national_identity_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::national_focus_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::reform_option_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::issue_id id);
[[nodiscard]] dcon::text_key name_key(sys::state const& state, dcon::reform_id id);

// The id in payload word W (its low byte when `low_byte`), checked against the kind's rows.
template<typename Id, int W, bool low_byte = false>
[[nodiscard]] Id payload_word_id(line_context const& cx) {
	return payload_id<Id>(cx.state, low_byte ? uint32_t(cx.node[W] & 0xFF) : uint32_t(cx.node[W]));
}

template<typename Id, int W, bool low_byte = false>
struct name {
	static text::substitution get(line_context& cx, std::string& buffer) {
		buffer = text::key_to_plain_string(cx.state, name_key(cx.state, payload_word_id<Id, W, low_byte>(cx)));
		return std::string_view(buffer);
	}
};
template<int W>
struct province {
	static text::substitution get(line_context& cx, std::string&) {
		return payload_word_id<dcon::province_id, W>(cx);
	}
};

// ---- values read through a slot ----

enum class slot_pick : uint8_t { primary, this_slot, from };
template<slot_pick S>
[[nodiscard]] int32_t picked(line_context const& cx) {
	return S == slot_pick::primary ? cx.primary : S == slot_pick::this_slot ? cx.this_slot : cx.from_slot;
}
// The name key that `Read` finds for the slot (read as kind K), or the fallback key's text when the
// slot is empty or the chain of reads ends in nothing.
using slot_name_reader = dcon::text_key (*)(sys::state const& state, int32_t slot);
template<slot_pick S, trigger::code_kind K, slot_name_reader Read, literal Fallback>
struct via_slot {
	static text::substitution get(line_context& cx, std::string& buffer) {
		int32_t const slot = trigger::slot_as_kind(cx.state, K, picked<S>(cx));
		dcon::text_key const k = slot == -1 ? dcon::text_key{} : Read(cx.state, slot);
		buffer = k ? text::key_to_plain_string(cx.state, k) : text::key_name_to_plain_string(cx.state, Fallback.view());
		return std::string_view(buffer);
	}
};

// The nation a slot of kind K stands for: the nation itself, or the owner of the province, the state,
// or the pop's province.
template<trigger::code_kind K>
[[nodiscard]] dcon::nation_id nation_of(sys::state const& state, int32_t slot) {
	auto const& c = state.container;
	if constexpr(K == trigger::code_kind::nation)
		return dcon::nation_id::from_index(slot);
	else if constexpr(K == trigger::code_kind::province)
		return c.province_ownership.nation[dcon::province_id::from_index(slot)];
	else if constexpr(K == trigger::code_kind::state)
		return c.state_ownership.nation[dcon::state_instance_id::from_index(slot)];
	else
		return c.province_ownership.nation[c.pop_location.province[dcon::pop_id::from_index(slot)]];
}
template<trigger::code_kind K>
[[nodiscard]] dcon::text_key primary_culture_name(sys::state const& state, int32_t slot) {
	return state.container.culture.name[state.container.nation.primary_culture[nation_of<K>(state, slot)]];
}
template<trigger::code_kind K>
[[nodiscard]] dcon::text_key primary_culture_group_name(sys::state const& state, int32_t slot) {
	auto const& c = state.container;
	return c.culture_group.name[c.culture_group_membership.group[c.nation.primary_culture[nation_of<K>(state, slot)]]];
}
template<trigger::code_kind K>
[[nodiscard]] dcon::text_key religion_name(sys::state const& state, int32_t slot) {
	return state.container.religion.name[state.container.nation.religion[nation_of<K>(state, slot)]];
}
[[nodiscard]] inline dcon::text_key rebel_culture_name(sys::state const& state, int32_t slot) {
	auto const& c = state.container;
	return c.culture.name[c.rebel_faction.primary_culture[dcon::rebel_faction_id::from_index(slot)]];
}
[[nodiscard]] inline dcon::text_key rebel_culture_group_name(sys::state const& state, int32_t slot) {
	auto const& c = state.container;
	return c.culture_group.name[c.culture_group_membership.group[c.rebel_faction.primary_culture[dcon::rebel_faction_id::from_index(slot)]]];
}
[[nodiscard]] inline dcon::text_key rebel_religion_name(sys::state const& state, int32_t slot) {
	auto const& c = state.container;
	return c.religion.name[c.rebel_faction.religion[dcon::rebel_faction_id::from_index(slot)]];
}

// The nation a slot stands for (the slot's own nation, or the owner of its province, state or pop),
// as a linked nation; the fallback key's text for an empty slot, and an empty name for no owner.
template<slot_pick S, trigger::code_kind K, literal Fallback>
struct slot_nation {
	static text::substitution get(line_context& cx, std::string& buffer) {
		int32_t const slot = trigger::slot_as_kind(cx.state, K, picked<S>(cx));
		if(slot == -1) {
			buffer = text::key_name_to_plain_string(cx.state, Fallback.view());
			return std::string_view(buffer);
		}
		if(auto const n = nation_of<K>(cx.state, slot); n && uint32_t(n.index()) < cx.state.container.nation_size())
			return n;
		buffer.clear();
		return std::string_view(buffer);
	}
};
// The same as plain text.
template<slot_pick S, trigger::code_kind K, literal Fallback>
struct slot_nation_name {
	static text::substitution get(line_context& cx, std::string& buffer) {
		int32_t const slot = trigger::slot_as_kind(cx.state, K, picked<S>(cx));
		if(slot == -1)
			buffer = text::key_name_to_plain_string(cx.state, Fallback.view());
		else
			buffer = nation_name(cx.state, nation_of<K>(cx.state, slot));
		return std::string_view(buffer);
	}
};
// A national identity (tag) of payload word W: as the identity, as its plain name, or as the nation
// holding it (empty when none does).
template<int W>
struct tag {
	static text::substitution get(line_context& cx, std::string& buffer) {
		if(auto const t = payload_id<dcon::national_identity_id>(cx.state, cx.node[W]))
			return t;
		buffer.clear();
		return std::string_view(buffer);
	}
};
template<int W>
struct tag_name {
	static text::substitution get(line_context& cx, std::string& buffer) {
		buffer = text::key_to_plain_string(cx.state,
			cx.state.container.national_identity.name[payload_id<dcon::national_identity_id>(cx.state, cx.node[W])]);
		return std::string_view(buffer);
	}
};
template<int W>
struct tag_holder {
	static text::substitution get(line_context& cx, std::string& buffer) {
		auto const t = payload_id<dcon::national_identity_id>(cx.state, cx.node[W]);
		if(auto const n = cx.state.container.identity_holder.nation[t])
			return n;
		buffer.clear();
		return std::string_view(buffer);
	}
};
// The first key's text under eq, the second's under any other comparison.
template<literal Yes, literal No>
struct chosen {
	static text::substitution get(line_context& cx, std::string& buffer) {
		bool const eq = (cx.node[0] & trigger::association_mask) == trigger::association_eq;
		buffer = text::key_name_to_plain_string(cx.state, eq ? Yes.view() : No.view());
		return std::string_view(buffer);
	}
};
template<int W>
struct state_definition {
	static text::substitution get(line_context& cx, std::string& buffer) {
		if(auto const d = payload_id<dcon::state_definition_id>(cx.state, cx.node[W]))
			return d;
		buffer.clear();
		return std::string_view(buffer);
	}
};

// ---- parts ----

template<typename L, typename V>
struct labelled {
	static void write(line_context& cx) {
		auto const label = L::get(cx, cx.buffer);
		auto const value = V::get(cx, cx.second_buffer);
		add_labelled_comparison(cx.node[0], label, value, cx.state, cx.layout, cx.box);
	}
};
template<typename L, typename V>
struct has_labelled {
	static void write(line_context& cx) {
		auto const label = L::get(cx, cx.buffer);
		auto const value = V::get(cx, cx.second_buffer);
		add_labelled_has_comparison(cx.node[0], label, value, cx.state, cx.layout, cx.box);
	}
};
template<typename V>
struct compared {
	static void write(line_context& cx) {
		add_comparison(cx.node[0], V::get(cx, cx.buffer), cx.state, cx.layout, cx.box);
	}
};
template<typename V>
struct has_compared {
	static void write(line_context& cx) {
		add_has_comparison(cx.node[0], V::get(cx, cx.buffer), cx.state, cx.layout, cx.box);
	}
};
struct space {
	static void write(line_context& cx) {
		text::add_space_to_box(cx.state, cx.layout, cx.box);
	}
};
template<typename V>
struct piece {
	static void write(line_context& cx) {
		add_condition_piece(cx.state, cx.layout, cx.box, V::get(cx, cx.buffer));
	}
};
// A name key's localised text with its markup (colour codes take effect); key 0 adds nothing.
template<typename Id, int W, bool low_byte = false>
struct markup {
	static void write(line_context& cx) {
		if(auto const k = name_key(cx.state, payload_word_id<Id, W, low_byte>(cx)))
			text::add_key_text_to_box(cx.state, cx.layout, cx.box, k);
	}
};

// A line without the mark or bullet.
template<typename... Parts>
void describe_unmarked(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool) {
	auto box = text::open_layout_box(layout, indentation);
	line_context cx{node, state, layout, box, primary, this_slot, from_slot, {}, {}};
	(Parts::write(cx), ...);
	layout.close_box(box);
}

template<typename... Parts>
void describe_line(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto box = text::open_layout_box(layout, indentation);
	trigger_line_start(node, state, layout, primary, this_slot, from_slot, show_met, box);
	line_context cx{node, state, layout, box, primary, this_slot, from_slot, {}, {}};
	(Parts::write(cx), ...);
	layout.close_box(box);
}

// One row of a leaf table: the codes first..last share the describer.
struct leaf_row {
	uint16_t first;
	uint16_t last;
	trigger_describer describer;
};

} // namespace ui::conditions
