// The plug-in scan worker. It does not serve scan requests yet, so it exits at once with a failure code
// that tells a starting program it cannot be used.
int main()
{
    return 1;
}
