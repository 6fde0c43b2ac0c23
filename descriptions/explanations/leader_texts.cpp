// Leader tooltips.
#include "descriptions/explanations/leader_texts.hpp"

#include <string_view>

#include "core/state.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// The fallback is used only when t is 0. A non-zero id beyond the trait table is not replaced by
// the fallback but becomes 0, and so does a fallback that is itself out of range, so a non-zero
// result can index the trait columns.
dcon::leader_trait_id trait_or(sys::state const& state, dcon::leader_trait_id t, dcon::leader_trait_id fallback) noexcept {
	auto const chosen = t ? t : fallback;
	return chosen && chosen.index() < int32_t(state.container.leader_trait_size()) ? chosen : dcon::leader_trait_id{};
}

} // namespace

void leader_description(sys::state& state, dcon::leader_id leader, text::layout_base& layout, int32_t indentation) {
	auto const& c = state.container;
	auto const& defaults = state.military_definitions;
	bool const known = leader && leader.index() < int32_t(c.leader_size());
	// An unknown leader does not end the description: both traits then come from the defaults, and
	// any non-zero sums of those still follow this line.
	if(!known)
		text::add_key_name_line(state, layout, "no_leader", 0);
	auto const p = trait_or(state, known ? c.leader.personality[leader] : dcon::leader_trait_id{}, defaults.no_personality);
	auto const b = trait_or(state, known ? c.leader.background[leader] : dcon::leader_trait_id{}, defaults.no_background);
	auto const& t = c.leader_trait;
	// A trait of 0 adds nothing and its column is never read. Traits of 0.10 and -0.30 sum to
	// -0.20, which gets a red line without "+".
	auto sum = [&](auto const& column) { return (p ? column[p] : 0.0f) + (b ? column[b] : 0.0f); };
	std::pair<std::string_view, float> const lines[] = {
		{"trait_attack", sum(t.attack)}, {"trait_defend", sum(t.defense)}, {"trait_morale", sum(t.morale)},
		{"trait_organisation", sum(t.organisation)}, {"trait_reconaissance", sum(t.reconnaissance)},
		{"trait_speed", sum(t.speed)}, {"trait_experience", sum(t.experience)}, {"trait_reliability", sum(t.reliability)},
	};
	for(auto const& [key, s] : lines) {
		if(s == 0.0f)
			continue; // a NaN is not 0: it is shown
		auto box = text::open_layout_box(layout, indentation);
		text::add_key_name_text_to_box(state, layout, box, key);
		text::add_space_to_box(state, layout, box);
		// A NaN fails this comparison too, so it is red and gets no plus sign.
		auto const colour = s > 0.0f ? text::text_colour::green : text::text_colour::red;
		if(s > 0.0f)
			text::add_unparsed_text_to_box(state, layout, box, "+", colour, text::substitution{});
		text::add_substitution_to_box(state, layout, box, text::substitution{text::fp_two_places{s}}, colour);
		layout.close_box(box);
	}
}

void write_leader_name(sys::state& state, dcon::leader_id leader, text::layout_base& layout) {
	auto box = text::open_layout_box(layout, 0);
	// An unknown leader leaves this box empty, and the call below then writes "no_leader".
	if(leader && leader.index() < int32_t(state.container.leader_size()))
		text::add_unparsed_text_to_box(state, layout, box, state.to_string_view(state.container.leader.name[leader]),
			text::text_colour::white, text::substitution{});
	layout.close_box(box);
	leader_description(state, leader, layout, 15);
}

} // namespace ui
