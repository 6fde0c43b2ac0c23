// The per-pop arithmetic of the monthly rules, pure: the updates and plans of pop_day.hpp call these,
// and the pops' explanations show the same numbers, so what a tooltip says is what the day does.
#pragma once
#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace demographics {

// ---- attitudes, literacy, size ------------------------------------------------------------------------

// The terms of an owned pop's daily militancy, each as the update adds it (an unowned pop has none:
// its militancy falls to 0). The explanation shows these same numbers.
struct militancy_terms {
	float life = 0.0f;           // life needs below the neutral point
	float everyday_has = 0.0f;   // everyday needs above it
	float everyday_lack = 0.0f;  // everyday needs below it
	float luxury = 0.0f;
	float ideology = 0.0f;       // support of the conservative ideology: 0 in a world without one
	float ruling_party = 0.0f;   // support of the ruling party's ideology
	float reform = 0.0f;         // desire for reforms; not added in a colony
	float core = 0.0f;           // the core pops' modifier; not added in a colony
	float local = 0.0f;          // the province's modifier
	float global = 0.0f;         // the nation's modifier
	float non_accepted_scale = 1.0f;
	float non_accepted = 0.0f;   // added for a pop of a culture not accepted
	float overseas = 0.0f;       // added in an overseas province
	float war_exhaustion = 0.0f;
	bool owned = false;
	bool colonial = false;
	bool accepted = true;
	bool overseas_province = false;
	// The whole term, added in the update's order.
	[[nodiscard]] float sum() const noexcept;
};
[[nodiscard]] militancy_terms militancy_terms_of(sys::state const& ws, dcon::pop_id p) noexcept;

// The terms of an owned pop's daily consciousness, as militancy_terms.
struct consciousness_terms {
	float luxury = 0.0f;
	float clergy_share = 0.0f;   // the province's share of clergy
	float clergy = 0.0f;
	float plurality = 0.0f;      // the owner's
	float literacy_impact = 1.0f; // 1 + the owner's modifier of literacy's impact
	float literacy = 0.0f;       // the literacy term: plurality, impact, literacy and the colonial factor
	float core = 0.0f;           // not added in a colony
	float global = 0.0f;
	float local = 0.0f;
	float non_accepted = 0.0f;   // added for a pop of a culture not accepted
	bool owned = false;
	bool colonial = false;
	bool accepted = true;
	[[nodiscard]] float sum() const noexcept;
};
[[nodiscard]] consciousness_terms consciousness_terms_of(sys::state const& ws, dcon::pop_id p) noexcept;

// The parts of an owned, free pop's growth per member (slaves and unowned pops do not grow).
struct growth_terms {
	float life_rating = 0.0f;    // the province's, with its modifier, at most the cap
	float rating_bonus = 0.0f;   // the life rating's bonus and the base growth
	float needs = 0.0f;          // life needs above the starvation limit (below it: negative)
	float local = 0.0f;          // the province's growth modifier
	float national = 0.0f;       // the nation's
	bool grows = false;
	// The part the life rating and the needs give.
	[[nodiscard]] float needs_part() const noexcept;
	[[nodiscard]] float sum() const noexcept;
};
[[nodiscard]] growth_terms growth_terms_of(sys::state const& ws, dcon::pop_id p) noexcept;

// The change one update makes before the result is kept within its bounds: militancy and
// consciousness keep 0.99 of their value and add their term; an unowned pop's fall to 0 (the change is
// minus the value). Literacy adds its gain; an unowned pop keeps it (0).
[[nodiscard]] float militancy_change(sys::state const& ws, dcon::pop_id p) noexcept;
[[nodiscard]] float consciousness_change(sys::state const& ws, dcon::pop_id p) noexcept;
[[nodiscard]] float literacy_change(sys::state const& ws, dcon::pop_id p) noexcept;
// The value the next update gives (the change applied and kept within bounds).
[[nodiscard]] float next_militancy(sys::state const& ws, dcon::pop_id p) noexcept;
[[nodiscard]] float next_consciousness(sys::state const& ws, dcon::pop_id p) noexcept;
[[nodiscard]] float next_literacy(sys::state const& ws, dcon::pop_id p) noexcept;
// Growth per member of one update: 0 for slaves and unowned pops.
[[nodiscard]] float growth_per_person(sys::state const& ws, dcon::pop_id p) noexcept;
// The pop's size after the next growth update.
[[nodiscard]] float next_size(sys::state const& ws, dcon::pop_id p) noexcept;
// The share of the province's people who are clergy; 0 without people or a clergy type.
[[nodiscard]] float clergy_share(sys::state const& ws, dcon::province_id p) noexcept;
// How far a clergy share lies between the two literacy defines, within 0..1; with no room between
// them, a step at the lower one (never 0 / 0).
[[nodiscard]] float literacy_clergy_factor(sys::state const& ws, float share) noexcept;

// ---- movements: the people a plan moves, for the pop's chance as the plan evaluates it ----------------

// A pop's chance by one of the pop types file's value modifiers (0 when the file left it out).
[[nodiscard]] float pop_chance(sys::state const& ws, dcon::value_modifier_key m, dcon::pop_id p) noexcept;
[[nodiscard]] float conversion_amount(sys::state const& ws, dcon::pop_id p, float chance) noexcept;
[[nodiscard]] float assimilation_amount(sys::state const& ws, dcon::pop_id p, float chance) noexcept;
[[nodiscard]] float internal_migration_amount(sys::state const& ws, dcon::pop_id p, float chance) noexcept;
[[nodiscard]] float colonial_migration_amount(sys::state const& ws, dcon::pop_id p, float chance) noexcept;
[[nodiscard]] float emigration_amount(sys::state const& ws, dcon::pop_id p, float chance) noexcept;

// Promotion and demotion chances with the state's focus applied: a focus on the pop's own type stops
// promotion, one on a lower strata adds to demotion, any other adds to promotion. Owned pops only
// move; `moves` is false when neither chance is above 0.
struct promotion_chances {
	float up = 0.0f;
	float down = 0.0f;
	dcon::pop_type_id focus_type;
	float focus_amount = 0.0f;
	[[nodiscard]] bool moves() const noexcept {
		return up > 0.0f || down > 0.0f;
	}
	// A tie promotes.
	[[nodiscard]] bool promoting() const noexcept {
		return down <= up;
	}
};
[[nodiscard]] promotion_chances promotion_chances_of(sys::state const& ws, dcon::pop_id p, float up, float down) noexcept;
// The people a promotion or demotion would move (before a target is drawn): 0 when nothing moves.
[[nodiscard]] float promotion_amount(sys::state const& ws, dcon::pop_id p, promotion_chances const& ch) noexcept;

} // namespace demographics
