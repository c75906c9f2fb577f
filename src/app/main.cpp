// Entry point; the engine and the screen registry are wired in here.
int main() { return 0; }
