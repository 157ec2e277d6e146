// A child that does nothing but exit: the floor of every start-up figure.
int wmain() { return 0; }
