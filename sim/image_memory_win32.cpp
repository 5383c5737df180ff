// Placeholder: written with the Windows build.
