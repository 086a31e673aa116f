"""Helpers shared by the peer scripts of the tests."""
import subprocess


def stop_process(proc):
    """Ends a child process: asked first, killed when it lingers."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
