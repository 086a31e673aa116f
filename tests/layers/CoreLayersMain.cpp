// Links every object of src/common, src/model and src/update (as whole archives)
// with nothing of Qt's window modules: a window call in those layers is an
// unresolved symbol here. Running it does nothing.
int main()
{
    return 0;
}
