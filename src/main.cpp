// Program entry: the run sequence lives in lib/run.
int main() { return 0; }
