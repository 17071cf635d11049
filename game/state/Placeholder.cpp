// Defines one global integer, set to zero, and nothing else.
int mechcity_game_placeholder = 0;
