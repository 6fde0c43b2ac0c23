// One-line texts of a value of the nation (movement, rebel faction) that their window answers:
// each class computes its text from the answer on every update, laid out only when it changed.
#pragma once

#include <string>

#include "gui/elements/texts.hpp"
#include "text/text_stamp.hpp"

namespace ui {

class nation_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	virtual std::string value_text(sys::state& state, dcon::nation_id n);
};
class movement_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	virtual std::string value_text(sys::state& state, dcon::movement_id m);
};
class rebel_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	virtual std::string value_text(sys::state& state, dcon::rebel_faction_id r);
};

// The prestige score: prestige plus the permanent prestige, held within 0 .. INT32_MAX.
int32_t prestige_score(sys::state const& state, dcon::nation_id n) noexcept;

class empty_value_text : public nation_value_text { };
class not_available_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_prestige_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_industry_score_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	// Each state's factories and workers, and the foreign investments, that make the score.
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class nation_military_score_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	// The parts the military score is made of.
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class nation_total_score_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_prestige_rank_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_industry_rank_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_military_rank_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_overall_rank_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_sphere_label_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_overlord_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_vassal_kind_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
// The player's influence level in the nation; the text is read again only when the level's key or
// the texts changed.
class nation_relation_text : public nation_value_text {
public:
	void on_update(sys::state& state) override;
	std::string value_text(sys::state& state, dcon::nation_id n) override;

private:
	std::string_view shown_key;
	text::text_stamp shown_texts;
	bool made = false;
};
class nation_opinion_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_treasury_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class zero_money_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_debt_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_infamy_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_population_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_colonial_points_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_status_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_ruling_ideology_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
// The ruling party's name; its tooltip names its ideology and the rules its positions set.
class nation_ruling_party_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The government type's name; its tooltip is the government's description of the nation.
class nation_government_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Factories and provinces of the nation's states, counting only the provinces the state's owner owns.
class nation_factory_count_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_province_count_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
// Influence and investment of the great power at `gp_index` (0 for the first) in the nation.
class gp_influence_text : public nation_value_text {
public:
	uint16_t gp_index = 0;
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class gp_investment_text : public nation_value_text {
public:
	uint16_t gp_index = 0;
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class player_investment_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
// The monthly interest on a negative treasury.
class nation_interest_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
// The literate share of the population.
class nation_demographic_share_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class current_research_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_research_points_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_mobilization_size_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_regiments_ratio_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_naval_supply_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_active_regiments_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_ship_count_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
class nation_leadership_points_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};
// Whether a reform of the kind can be enacted; the tooltip gives the largest support for a current option.
class social_reforms_available_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class political_reforms_available_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The name of the nation's national value; the tooltip describes the modifier.
class national_value_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class movement_support_text : public movement_value_text {
public:
	std::string value_text(sys::state& state, dcon::movement_id m) override;
};
class movement_radicalism_text : public movement_value_text {
public:
	std::string value_text(sys::state& state, dcon::movement_id m) override;
};

} // namespace ui

namespace ui {

// The name of the reform a movement pushes; its tooltip names the option.
class movement_issue_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// A national movement's name: the union or liberation variant with the identity's adjective.
class movement_name_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Whether the identity is the cultural union of a culture group.
bool is_cultural_union(sys::state const& state, dcon::national_identity_id identity);

} // namespace ui

#include "gui/values/shared.hpp"

namespace ui {

// The nation's suppression points, and how they are gained.
class suppression_points_text : public inset_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

} // namespace ui
