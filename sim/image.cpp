// Placeholder: written with the simulated game.
