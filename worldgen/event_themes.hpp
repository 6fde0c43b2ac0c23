// What the generated events tell: each theme's title, description, picture, condition and options,
// with effects that do what the text says. Texts name the nation and the province through the
// event texts' placeholders ($COUNTRY$, $CAPITAL$, $PROVINCENAME$, $GOOD$, $RELIGION$, $POP$,
// $YEAR$).
//
// The effects are written with the world's amounts in place of "{gain}" (money the treasury
// receives), "{cost}" (money it pays), "{small_cost}" (a third of that) and "{research}" (research
// points); "\n" separates effect lines. A province event's effects run in its province: money goes
// through its owner.
#pragma once
#include <array>
#include <string_view>

namespace worldgen {

// The sizes of what events and decisions give, and how often events happen.
namespace event_amounts {
// No option gives more than a tenth of what the median great power earns (or researches) in its
// first year: @@BOUND@@
inline constexpr int32_t largest_money = 5000;
inline constexpr int32_t largest_research = 25;
// Mean times in a world of the full size's events: a nation meets a few of its events a year, a
// province one in centuries. A world with fewer events has shorter times in proportion, so that
// its nations meet as many events a year.
inline constexpr uint32_t full_national_events = 750;
inline constexpr uint32_t full_provincial_events = 250;
inline constexpr int32_t national_months_least = 450;
inline constexpr int32_t national_months_most = 1050;
inline constexpr int32_t provincial_years_least = 2500;
inline constexpr int32_t provincial_years_most = 5000;
} // namespace event_amounts

// Decisions show one of these pictures, "decision_0" and on.
inline constexpr uint32_t decision_picture_count = 9;

struct theme_option {
	std::string_view answer; // empty: no such option
	std::string_view effect;
};

struct event_theme {
	std::string_view key; // the picture's name
	std::string_view title;
	std::string_view description;
	std::string_view trigger; // the theme's own condition lines; empty for none
	std::array<theme_option, 3> options;
	// What follows when the option of that index is taken (every option: -1): the follow-up's theme,
	// fired a few weeks later, or `follow_days` later when that is given.
	int32_t follow_up = -1; // index into the follow-up table of the same kind; -1 none
	int32_t follow_option = 0;
	int32_t follow_days = 0;
};

// Events that happen by their own condition and chance in a nation.
inline constexpr event_theme national_themes[] = {
	{ "harvest", "A Rich Harvest in $COUNTRY$",
		"The fields of $COUNTRY$ yield more grain than anyone remembers. The granaries around $CAPITAL$ are full and the markets "
		"are busy.",
		"war = no",
		{ { { "Sell the surplus abroad", "treasury = {gain}" }, { "Let the people eat well", "any_pop = { militancy = -0.5 }" } } },
		0, 0 },
	{ "blight", "Blight in the Fields of $COUNTRY$",
		"Rain and blight have ruined much of the harvest of $COUNTRY$. Bread is dear in $CAPITAL$ and the poor go hungry.", "",
		{ { { "Buy grain for the cities", "treasury = -{cost}" }, { "They will manage", "any_pop = { militancy = 1 }" } } }, 1,
		1 },
	{ "scholars", "The Scholars of $CAPITAL$ Ask for a Grant",
		"A circle of scholars in $CAPITAL$ asks the government of $COUNTRY$ to pay for their work in its laboratories and "
		"libraries.",
		"literacy = 0.1",
		{ { { "Pay for their work", "treasury = -{small_cost}\nresearch_points = {research}" },
			{ "Not this year", "prestige = -1" } } },
		2, 0 },
	{ "merchant", "A Trading House of $CAPITAL$ Fails",
		"One of the great trading houses of $CAPITAL$ has failed, and its creditors crowd the doors of the ministry of $COUNTRY$.",
		"",
		{ { { "Pay its debts", "treasury = -{cost}\nprestige = 1" }, { "Let it fall", "prestige = -1" } } }, 3, 1 },
	{ "customs", "The Customs Houses of $COUNTRY$ Collect More",
		"The customs houses of $COUNTRY$ report more duties collected this season than the budget foresaw.", "war = no",
		{ { { "Good news for the treasury", "treasury = {gain}" }, {}, {} } } },
	{ "debate", "Debate in the Newspapers of $CAPITAL$",
		"The newspapers of $CAPITAL$ argue about the future of $COUNTRY$, and their readers take sides.", "literacy = 0.2",
		{ { { "Let them write", "plurality = 1\nany_pop = { consciousness = 0.5 }" },
			{ "Close the loudest papers", "plurality = -1\nany_pop = { militancy = 0.5 }" } } },
		4, 1 },
	{ "hero", "A Hero of $COUNTRY$",
		"The deeds of an officer from $CAPITAL$ are told in every tavern of $COUNTRY$, and young men ask to join the army.", "",
		{ { { "Honour him before the nation", "prestige = 1" }, {}, {} } } },
	{ "war_weariness", "The War Weighs on $COUNTRY$",
		"Lists of the fallen are read in the squares of $CAPITAL$, and the people of $COUNTRY$ ask how long the war will last.",
		"war = yes",
		{ { { "Promise a swift victory", "any_pop = { militancy = 1 }" },
			{ "Send the wounded home with a pension", "treasury = -{cost}\nwar_exhaustion = -2" } } },
		5, 1 },
	{ "railway", "Engineers Survey a Railway for $COUNTRY$",
		"Engineers of $COUNTRY$ present plans for a railway from $CAPITAL$ into the country.", "civilized = yes",
		{ { { "Build it", "treasury = -{cost}\ncapital_scope = { railroad = 1 }" }, { "It costs too much", "prestige = -1" } } }, 6,
		0 },
	{ "protest", "Crowds Gather in $CAPITAL$",
		"Crowds gather in the streets of $CAPITAL$ to protest against the government of $COUNTRY$ and the price of bread.",
		"average_militancy = 2",
		{ { { "Disperse them", "any_pop = { militancy = -1 consciousness = 1 }" },
			{ "Hear their grievances", "treasury = -{small_cost}\nany_pop = { militancy = -1 }" } } },
		7, 0 },
	{ "census", "The Census of $COUNTRY$",
		"The clerks of $COUNTRY$ count $POP$ people. The figures are printed in the newspapers of $CAPITAL$.", "",
		{ { { "Publish them", "" }, { "Ask for a count of the schools too", "treasury = -{small_cost}\nresearch_points = {research}" }, {} } } },
	{ "envoy", "An Envoy Praises $COUNTRY$",
		"An envoy received in $CAPITAL$ speaks warmly of $COUNTRY$ in the courts and chancelleries abroad.", "",
		{ { { "Receive him with honours", "prestige = 1" }, {}, {} } } },
	{ "scandal", "A Scandal in the Ministries of $CAPITAL$",
		"A minister of $COUNTRY$ is found to have sold offices for money. The newspapers of $CAPITAL$ print every detail.", "",
		{ { { "Dismiss him", "prestige = -1" }, { "Cover it up", "any_pop = { consciousness = 1 }\nplurality = -1" } } } },
	{ "inventor", "An Inventor of $COUNTRY$",
		"A workshop in $CAPITAL$ shows a machine that does the work of ten men, and its maker offers the patent to $COUNTRY$.",
		"literacy = 0.15",
		{ { { "Buy the patent", "treasury = -{small_cost}\nresearch_points = {research}" }, { "Let him sell it abroad", "prestige = -1" } } },
		8, 0 },
	{ "revival", "Faith Revives in $COUNTRY$",
		"Preachers of the $RELIGION$ faith fill the churches of $CAPITAL$, and the people of $COUNTRY$ listen.", "",
		{ { { "Welcome it", "any_pop = { militancy = -0.5 }\nplurality = -1" }, { "Keep the church out of politics", "plurality = 1" } } } },
	{ "distrust", "The Neighbours Distrust $COUNTRY$",
		"Diplomats abroad whisper that $COUNTRY$ cannot be trusted, and its envoys find doors closed.", "badboy = 3",
		{ { { "Reassure them with gifts", "treasury = -{cost}\nbadboy = -1" }, { "Let them whisper", "prestige = -1" } } } },
};

// What follows a national event's option, a few weeks later (fired only by it).
inline constexpr event_theme national_follow_ups[] = {
	{ "harvest", "The Grain Merchants of $COUNTRY$ Return",
		"The merchants who carried the grain of $COUNTRY$ abroad come back to $CAPITAL$ with gold and new orders.", "",
		{ { { "A good year", "treasury = {gain}" }, {}, {} } } },
	{ "blight", "Hunger in $CAPITAL$",
		"Left to themselves, the poor of $CAPITAL$ break into the bakeries. The hungry of $COUNTRY$ do not forget.", "",
		{ { { "Restore order", "any_pop = { militancy = 0.5 consciousness = 0.5 }" }, {}, {} } } },
	{ "scholars", "The Scholars of $CAPITAL$ Publish Their Findings",
		"The scholars whose work $COUNTRY$ paid for publish their findings, and the universities take them up.", "",
		{ { { "Splendid", "research_points = {research}" }, {}, {} } } },
	{ "merchant", "Creditors Lose Faith in $COUNTRY$",
		"The fall of the trading house ruins many of its creditors, and the banks of $CAPITAL$ lend less.", "",
		{ { { "It will pass", "treasury = -{small_cost}" }, {}, {} } } },
	{ "debate", "The Newspapers of $CAPITAL$ Print Abroad",
		"The papers closed in $CAPITAL$ print from abroad and are smuggled into $COUNTRY$ by the thousand.", "",
		{ { { "Let them", "any_pop = { consciousness = 0.5 }" }, {}, {} } } },
	{ "wounded", "The Wounded Come Home to $COUNTRY$",
		"Veterans with pensions from the government return to their villages and speak well of $COUNTRY$'s care.", "",
		{ { { "They have earned it", "any_pop = { militancy = -0.5 }" }, {}, {} } } },
	{ "railway", "The First Train Leaves $CAPITAL$",
		"The first train leaves $CAPITAL$ to the cheers of a crowd. Newspapers abroad report the feat of $COUNTRY$.", "",
		{ { { "A new age begins", "prestige = 1" }, {}, {} } } },
	{ "protest", "Funerals in $CAPITAL$",
		"Those who fell when the crowds of $CAPITAL$ were dispersed are buried, and their funerals draw more people than the protest.",
		"", { { { "Let them mourn", "any_pop = { consciousness = 0.5 }" }, { "Pay the families", "treasury = -{small_cost}" }, {} } } },
	{ "inventor", "The New Machines of $COUNTRY$",
		"The machines of the patent that $COUNTRY$ bought are built in the workshops of $CAPITAL$.", "",
		{ { { "Show them to the world", "research_points = {research}" }, {}, {} } } },
	{ "accounts", "The Treasury of $COUNTRY$ Closes the Year",
		"At the end of the year the treasury of $COUNTRY$ lays its accounts before the government in $CAPITAL$: what the "
		"budget promised and what was spent.",
		"", { { { "Sign them", "" }, { "Ask where the money went", "prestige = -1\nplurality = 1" }, {} } } },
};

// Events that happen by their own condition and chance in a province.
inline constexpr event_theme provincial_themes[] = {
	{ "fire", "Fire in $PROVINCENAME$",
		"A fire breaks out in the market quarter of $PROVINCENAME$ and burns for two days before it is put out.", "",
		{ { { "Pay to rebuild it", "owner = { treasury = -{small_cost} }" },
			{ "The town will rebuild itself", "any_pop = { militancy = 1 }" } } },
		0, 0 },
	{ "deposits", "New Deposits near $PROVINCENAME$",
		"Prospectors find rich new sources of $GOOD$ in the land around $PROVINCENAME$.", "",
		{ { { "Put more hands to work", "rgo_size = 1" }, {}, {} } }, 1, 0 },
	{ "bandits", "Bandits on the Roads of $PROVINCENAME$",
		"Bandits rob the travellers and merchants on the roads of $PROVINCENAME$, and trade there dwindles.", "",
		{ { { "Send soldiers after them", "owner = { treasury = -{small_cost} }" },
			{ "Leave it to the locals", "any_pop = { militancy = 1 }" } } } },
	{ "flood", "Floods in $PROVINCENAME$",
		"The sea breaks the dikes of $PROVINCENAME$ and floods the fields along the coast.", "is_coastal = yes",
		{ { { "Repair the dikes", "owner = { treasury = -{small_cost} }" }, { "Nothing can be done", "any_pop = { militancy = 1 }" } } } },
	{ "walls", "The Garrison of $PROVINCENAME$ Asks for Walls",
		"The garrison of $PROVINCENAME$ asks for the old walls of the town to be rebuilt.", "is_capital = no",
		{ { { "Build the walls", "fort = 1\nowner = { treasury = -{small_cost} }" }, { "Not now", "any_pop = { militancy = 0.5 }" } } } },
	{ "trade", "Good Times for $GOOD$ from $PROVINCENAME$",
		"Buyers abroad ask for the $GOOD$ of $PROVINCENAME$, and its workers earn well this year.", "",
		{ { { "Tax the trade", "owner = { treasury = {gain} }" }, { "Let the workers keep it", "any_pop = { militancy = -1 }" } } } },
	{ "governor", "The People of $PROVINCENAME$ Resent the Governor",
		"The people of $PROVINCENAME$ grumble that their governor serves himself and not $COUNTRY$.", "",
		{ { { "Replace him", "owner = { treasury = -{small_cost} }\nany_pop = { militancy = -1 }" },
			{ "He stays", "any_pop = { militancy = 1 }" } } },
		2, 1 },
	{ "fever", "Fever in $PROVINCENAME$",
		"A fever spreads through the towns of $PROVINCENAME$, and many of its people fall ill.", "",
		{ { { "Send doctors", "owner = { treasury = -{small_cost} }" }, { "Close the roads", "any_pop = { militancy = 1 }" } } } },
	{ "railway", "Investors Offer a Railway to $PROVINCENAME$",
		"Investors of $CAPITAL$ offer to lay a railway to $PROVINCENAME$ if the government shares the cost.",
		"owner = { civilized = yes }",
		{ { { "Share the cost", "railroad = 1\nowner = { treasury = -{cost} }" }, { "Refuse", "any_pop = { consciousness = 0.5 }" } } } },
};

inline constexpr event_theme provincial_follow_ups[] = {
	{ "fire", "$PROVINCENAME$ Rebuilt in Stone",
		"A new market of stone stands in $PROVINCENAME$ where the wooden one burned, paid for by the government of $COUNTRY$.", "",
		{ { { "Well done", "any_pop = { militancy = -1 }" }, {}, {} } } },
	{ "deposits", "A Mining Town Grows in $PROVINCENAME$",
		"Workers crowd into $PROVINCENAME$ for the new $GOOD$ works, and its taxes grow.", "",
		{ { { "Good for $COUNTRY$", "owner = { treasury = {gain} }" }, {}, {} } } },
	{ "governor", "The Governor of $PROVINCENAME$ Tightens His Grip",
		"The governor kept in $PROVINCENAME$ punishes those who spoke against him.", "",
		{ { { "So be it", "any_pop = { consciousness = 1 }" }, {}, {} } } },
};

// Events fired when something happens, by the on_actions lists: once a year for every nation
// (one of those whose condition holds), every quarter, during election campaigns and when a nation
// joins or leaves the great powers. The year's budget (in October) is followed by the year's
// accounts before the year ends: every nation hears of its government at least twice a year.
struct on_action_theme {
	std::string_view on_action;
	event_theme theme;
};
inline constexpr on_action_theme national_on_action_themes[] = {
	{ "on_yearly_pulse", { "budget", "The Budget of $COUNTRY$ for the Coming Year",
		"The ministers of $COUNTRY$ present the budget for the coming year to the government in $CAPITAL$.", "",
		{ { { "Approve it as it stands", "" }, { "Ask for savings", "treasury = {gain}\nany_pop = { militancy = 0.5 }" }, {} } },
		9, -1, 45 } },
	{ "on_yearly_pulse", { "war_budget", "The War Budget of $COUNTRY$",
		"The war costs $COUNTRY$ dearly, and the ministers in $CAPITAL$ ask for a war tax.", "war = yes",
		{ { { "Raise the war tax", "treasury = {gain}\nany_pop = { militancy = 1 }" }, { "Borrow instead", "" }, {} } }, 9, -1,
		45 } },
	{ "on_quarterly_pulse", { "peace_petition", "Petitions for Peace in $CAPITAL$",
		"Petitions for peace with thousands of names reach the government of $COUNTRY$ in $CAPITAL$.",
		"war = yes\nwar_exhaustion = 20",
		{ { { "Ignore them", "any_pop = { militancy = 1 }" }, { "Promise to seek peace", "war_exhaustion = -1\nprestige = -1" }, {} } } } },
	{ "on_quarterly_pulse", { "riots", "Riots in $CAPITAL$",
		"The angry crowds of $CAPITAL$ turn to riot, and the troops of $COUNTRY$ are called out.", "average_militancy = 6",
		{ { { "Restore order", "any_pop = { militancy = -1 consciousness = 1 }" }, {}, {} } } } },
	{ "on_election_tick", { "campaign", "The Election Campaign in $COUNTRY$",
		"Candidates tour the towns of $COUNTRY$, and the halls of $CAPITAL$ are full for their speeches.", "",
		{ { { "Let the people choose", "plurality = 1" }, {}, {} } } } },
	{ "on_election_tick", { "campaign_bribes", "Bribes in the Election of $COUNTRY$",
		"Agents of a party are caught buying votes in the countryside of $COUNTRY$, and the newspapers of $CAPITAL$ cry foul.", "",
		{ { { "Punish them", "plurality = 1" }, { "Look away", "plurality = -1" }, {} } } } },
	{ "on_new_great_nation", { "great_power", "$COUNTRY$ Among the Great Powers",
		"The chancelleries of the world now count $COUNTRY$ among the great powers.", "",
		{ { { "Our time has come", "prestige = 1" }, {}, {} } } } },
	{ "on_lost_great_nation", { "lost_power", "$COUNTRY$ Is No Longer a Great Power",
		"The great powers no longer count $COUNTRY$ among them, and the newspapers of $CAPITAL$ blame the government.", "",
		{ { { "We will rise again", "any_pop = { militancy = 0.5 }" }, {}, {} } } } },
};
inline constexpr on_action_theme provincial_on_action_themes[] = {
	{ "on_battle_won", { "victory", "Victory near $PROVINCENAME$",
		"The army of $COUNTRY$ wins a battle near $PROVINCENAME$, and the bells ring in its churches.", "",
		{ { { "Celebrate", "any_pop = { militancy = -0.5 }" }, {}, {} } } } },
	{ "on_battle_lost", { "defeat", "Defeat near $PROVINCENAME$",
		"The army of $COUNTRY$ is beaten near $PROVINCENAME$, and the wounded fill its towns.", "",
		{ { { "Care for the wounded", "any_pop = { militancy = 0.5 }" }, {}, {} } } } },
};

} // namespace worldgen
