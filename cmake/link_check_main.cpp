// Never run: linked only to prove that a layer's library needs nothing above it.
int main() {
    return 0;
}
