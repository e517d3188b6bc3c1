// Keeps the SDL backend library non-empty until its backends land.
