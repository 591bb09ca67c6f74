// Load time of the plug-in with its web-service registrations and boleto lists against the same
// plug-in built without them: each loaded (dlopen, load-time code included) and unloaded 20 times
// in turn; prints both medians and their difference, and fails when that passes 10 ms.
//
//   kalmo-bench-soap [ROUNDS]

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

double loadMilliseconds(const QByteArray& path)
{
    QElapsedTimer timer;
    timer.start();
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!handle) {
        std::fprintf(stderr, "kalmo-bench-soap: %s\n", dlerror());
        std::exit(1);
    }
    dlclose(handle);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // No application object: the plug-in's load makes none of its windows then, as in a host
    // that has not made its own yet.
    const QByteArray dir = QFileInfo(QFile::decodeName(argv[0])).absolutePath().toUtf8();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const QByteArray full = dir + "/libkalmo_fluxo.so";
    const QByteArray bare = dir + "/libkalmo_fluxo_bare.so";
    loadMilliseconds(full); // warm the file cache
    loadMilliseconds(bare);
    std::vector<double> withBindings, without;
    for (int i = 0; i < rounds; ++i) {
        withBindings.push_back(loadMilliseconds(full));
        without.push_back(loadMilliseconds(bare));
    }
    const double a = median(withBindings), b = median(without);
    std::printf("loads\t%d\nwith registrations and lists\t%.2f ms\nwithout\t%.2f "
                "ms\ndifference\t%.2f ms (limit 10 ms)\n",
                rounds, a, b, a - b);
    return a - b <= 10.0 ? 0 : 1;
}
