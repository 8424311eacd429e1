// Keeps tarnix_ui non-empty while the widget layer is being built.
