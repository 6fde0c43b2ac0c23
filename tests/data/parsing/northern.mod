name = "Northern Lights"
path = "mod/northern"
user_dir = "northern"
replace_path = "history/pops"
replace = common\
dependencies = { "Base Fixes" extras }
picture = "northern.png"
