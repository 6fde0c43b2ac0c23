// The budget window's pop lists by tax strata and spending, and the needs charts of the three strata.
#include "gui/windows/budget/budget_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/state.hpp"
#include "core/ve/ve.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/budget/budget_parts.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

using namespace budget_parts;

namespace {

// Calls f(pop) for every pop living in a province the nation owns.
template<typename F>
void for_each_owned_pop(sys::state const& state, dcon::nation_id n, F&& f) {
	auto const& c = state.container;
	for(auto owned : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(owned);
		for(auto located : c.pop_location_of_province(p))
			f(dcon::pop_id(located));
	}
}

constexpr budget_pop_list_kind pop_list_kinds[] = {
	{"tax_0_pops", 0, 0, "pop_listitem"},
	{"tax_1_pops", 1, 0, "pop_listitem"},
	{"tax_2_pops", 2, 0, "pop_listitem"},
	{"exp_0_pops", -1, 3, "pop_listitem_small"},
	{"exp_1_pops", -1, 1, "pop_listitem_small"},
	{"exp_3_pops", -1, 2, "pop_listitem"},
};

} // namespace

budget_pop_list_kind const* budget_parts::pop_list_kind_of(std::string_view name) noexcept {
	return kind_named(pop_list_kinds, name);
}

strata_needs count_strata_needs(sys::state const& state, dcon::nation_id n, dcon::pop_type_id t) {
	strata_needs out;
	if(!valid_nation(state, n) || !t)
		return out;
	auto const& c = state.container;
	for_each_owned_pop(state, n, [&](dcon::pop_id pop) {
		if(c.pop.poptype[pop] != t)
			return;
		float const size = c.pop.size[pop];
		out.total += size;
		size_t const bucket = c.pop.luxury_needs_satisfaction[pop] > 0.95f ? 4
			: c.pop.everyday_needs_satisfaction[pop] > 0.95f               ? 3
			: c.pop.life_needs_satisfaction[pop] > 0.95f                   ? 2
			: c.pop.life_needs_satisfaction[pop] > 0.01f                   ? 1
																																		: 0;
		out.buckets[bucket] += size;
	});
	return out;
}

void budget_pop_icon::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	disabled = !valid_nation(state, n) || !type || !(people_of(state, n, type) >= 1.0f);
}
tooltip_behavior budget_pop_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void budget_pop_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!type)
		return;
	auto const& c = state.container;
	auto const n = state.local_player_nation;
	auto const counted = count_strata_needs(state, n, type);
	auto paragraph = [&](auto&& write) {
		auto box = text::open_layout_box(contents, 0);
		write(box);
		contents.close_box(box);
	};
	auto empty_line = [&] { paragraph([&](text::layout_box& box) { text::add_blank_line(state, contents, box); }); };
	paragraph([&](text::layout_box& box) {
		text::add_string_to_box(state, contents, box, text::key_to_plain_string(state, c.pop_type.name[type]),
			text::text_colour::white);
	});
	if(!(counted.total > 0.0f)) {
		empty_line();
		text::add_key_name_line(state, contents, "no_pops_of_type", 0);
		return;
	}
	static constexpr int32_t strata_rows[] = {demographics::poor_total, demographics::middle_total, demographics::rich_total};
	uint8_t const strata = c.pop_type.strata[type];
	float const m = valid_nation(state, n) && strata < 3 ? c.nation.demographics.get(n, demographics::key(strata_rows[strata])) : 0.0f;
	paragraph([&](text::layout_box& box) {
		text::add_key_name_text_with_variable_to_box(state, contents, box, "percent_of_pop_strata", text::variable::val,
			text::percentage{counted.total / m});
		text::add_string_to_box(state, contents, box,
			" (" + text::format_large_number(narrowing::saturate(m, INT64_MIN, INT64_MAX)) + ")", text::text_colour::white);
	});
	empty_line();
	static constexpr std::string_view types[] = {"no_need", "some_life_needs", "life_needs", "everyday_needs", "luxury_needs"};
	for(size_t i = 0; i < 5; ++i) {
		auto const share = text::format_percent_value(counted.buckets[i] / counted.total, 1);
		auto const kind = text::key_name_to_plain_string(state, types[i]);
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val, std::string_view(share));
		text::add_to_substitution_map(map, text::variable::type, std::string_view(kind));
		paragraph([&](text::layout_box& box) {
			text::add_key_name_text_to_box(state, contents, box, i == 0 ? "budget_strata_no_need" : "budget_strata_need", map);
		});
	}
}

namespace {
constexpr child_row<budget_pop_row> pop_row_children[] = {
	{"pop", &kept_child<budget_pop_row, budget_pop_icon, &budget_pop_row::icon>},
};
static_assert(child_names_unique(pop_row_children));
} // namespace

owned_element budget_pop_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<budget_pop_row>(pop_row_children, *this, state, name, id);
}
message_result budget_pop_row::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* fresh = payload.get<new_row_content<dcon::pop_type_id>>()) {
		if(icon) {
			icon->type = fresh->item;
			uint8_t const sprite = fresh->item ? state.container.pop_type.sprite[fresh->item] : uint8_t(0);
			// A sprite of 0 names no frame: the first one.
			icon->frame = sprite > 0 ? int32_t(sprite) - 1 : 0;
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

std::string_view budget_pop_list::subelement_name(sys::state&) {
	return kind ? kind->row : std::string_view("pop_listitem");
}
void budget_pop_list::update_subelement(sys::state& state, budget_pop_row& sub, dcon::pop_type_id const& item) {
	update_subelement_by_content(state, sub, item);
}
void budget_pop_list::fill(sys::state& state) {
	contents.clear();
	auto const& c = state.container;
	if(kind) {
		for(auto t : c.pop_type_range()) {
			bool const listed = kind->strata >= 0 ? c.pop_type.strata[t] == uint8_t(kind->strata)
				: c.pop_type.life_needs_income_type[t] == kind->income_type ||
					c.pop_type.everyday_needs_income_type[t] == kind->income_type ||
					c.pop_type.luxury_needs_income_type[t] == kind->income_type;
			if(listed)
				contents.push_back(t);
		}
	}
	update_subelements(state);
}

strata_chart_values strata_chart(sys::state const& state, dcon::nation_id n, uint8_t strata) {
	strata_chart_values out;
	auto const& c = state.container;
	constexpr int32_t groups = strata_chart_points / ve::vector_size;
	// Level i holds the pops whose average satisfaction is at least i / 32 + 0.01.
	ve::fp_vector thresholds[groups];
	for(int32_t g = 0; g < groups; ++g)
		for(int32_t j = 0; j < ve::vector_size; ++j)
			thresholds[g].set(j, float(g * ve::vector_size + j) / float(strata_chart_points) + 0.01f);
	// Which pop types count, by raw id (0, no type, never does).
	std::array<bool, 256> counted{};
	for(auto t : c.pop_type_range())
		counted[t.value] = c.pop_type.strata[t] == strata;
	ve::fp_vector levels[groups];
	// Lane 0: the sizes (the total, in pop order). Lane 1: minus each pop's product a x size times the
	// count of levels it reaches. One register, so that the walk's adds chain through registers alone.
	ve::fp_vector sums;
	// One walk. A pop is added to every level it reaches and +0 to the others: the levels start at +0
	// and no sum of sizes becomes -0, so an added +0 changes no bit, and each level gets the same adds
	// in the same order as a pass per level would give.
	auto const add = [&](dcon::pop_id pop) {
		if(!counted[c.pop.poptype[pop].value])
			return;
		float const size = c.pop.size[pop];
		float const a =
			(c.pop.life_needs_satisfaction[pop] + c.pop.everyday_needs_satisfaction[pop] + c.pop.luxury_needs_satisfaction[pop]) / 3.0f;
		ve::fp_vector const av(a);
		ve::fp_vector const sv(size);
		// Each lane counts -1 for every level it reached.
		__m128i minus_reached = _mm_setzero_si128();
		for(int32_t g = 0; g < groups; ++g) {
			auto const reached = av >= thresholds[g];
			levels[g] += ve::fp_vector(_mm_and_ps(_mm_castsi128_ps(reached.v), sv.v));
			minus_reached = _mm_add_epi32(minus_reached, reached.v);
		}
		minus_reached = _mm_add_epi32(minus_reached, _mm_shuffle_epi32(minus_reached, _MM_SHUFFLE(1, 0, 3, 2)));
		minus_reached = _mm_add_epi32(minus_reached, _mm_shuffle_epi32(minus_reached, _MM_SHUFFLE(2, 3, 0, 1)));
		// A pop reaching no level adds +0 (its product may be infinite): lane 0 of the first levels' test.
		__m128 const product = _mm_and_ps(_mm_castsi128_ps((av >= thresholds[0]).v),
			_mm_mul_ps(_mm_cvtepi32_ps(minus_reached), _mm_mul_ps(av.v, sv.v)));
		sums += ve::fp_vector(_mm_unpacklo_ps(sv.v, product));
	};
	if(valid_nation(state, n))
		for_each_owned_pop(state, n, add);
	out.total = sums[0];
	// The sizes counted into the levels, summed level by level, and the products: they set the colour
	// only, so their last bits may differ from one running sum over the passes.
	float sizes = 0.0f;
	for(int32_t g = 0; g < groups; ++g) {
		for(int32_t j = 0; j < ve::vector_size; ++j) {
			out.levels[size_t(g * ve::vector_size + j)] = levels[g][j];
			sizes += levels[g][j];
		}
	}
	float const product_sum = -sums[1];
	float const d = product_sum / (sizes + 0.0001f);
	out.colour = ogl::color3{1.0f - d / 2.0f, std::sqrt(d), 0.8f * std::sqrt(d)};
	return out;
}

void strata_needs_chart::on_create(sys::state& state) {
	base_data.position_x = int16_t(std::max(int32_t(base_data.position_x) - 25, int32_t(INT16_MIN)));
	base_data.size_x = int16_t(std::min(int32_t(base_data.size_x) * 2, int32_t(INT16_MAX)));
	base_data.size_y = int16_t(std::min(int32_t(base_data.size_y) * 2, int32_t(INT16_MAX)));
	line_graph::on_create(state);
	has_color = true;
}
void strata_needs_chart::on_update(sys::state& state) {
	if(!parent)
		return;
	auto const values = strata_chart(state, state.local_player_nation, strata);
	color = state.user_settings.color_blind_mode == sys::colour_blind_mode::achromatopsia ? ogl::color3{0.0f, 0.0f, 0.0f} : values.colour;
	set_data_points_in_range(values.levels, 0.0f, values.total);
}

} // namespace ui
