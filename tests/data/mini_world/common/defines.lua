-- Defines of the mini world: dates and the handful of constants it changes.
defines = {
	start_date = '1836.1.1',
	end_date = '1936.1.1',
	country = {
		YEARS_OF_NATIONALISM = 25,
		GREAT_NATIONS_COUNT = 3, -- a crisis needs three great powers
		investment_score_factor = 0.001,
		base_truce_months = 6,
	},
	bramo = {
		bramo_rgo_per_size_employment = 40000,
	},
}
