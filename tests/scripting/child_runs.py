"""Fuzz seeds run in child interpreters a few at a time: what a test of
them reports for a child that crashed, raised SystemError or did not end."""

import subprocess
import sys


def fault(seed, process, journal, timeout):
    """None when the child ended well, else the seed, its exit code, its last
    call from the journal and the end of its error output."""
    try:
        _, errors = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        _, errors = process.communicate()
    if process.returncode == 0 and 'SystemError' not in errors:
        return None
    lines = journal.read_text().splitlines() if journal.exists() else []
    return 'seed {}: exit code {}, last call: {}\n{}'.format(
        seed, process.returncode, lines[-1] if lines else '(none)', errors[-3000:])


def faults_of(seeds, at_once, start, journal_of, timeout):
    """Starts start(seed, journal) for at_once seeds at a time; the faults."""
    faults = []
    seeds = list(seeds)
    while seeds:
        batch, seeds = seeds[:at_once], seeds[at_once:]
        running = {seed: start(seed, journal_of(seed)) for seed in batch}
        faults += [fault(seed, process, journal_of(seed), timeout) for seed, process in running.items()]
    return [text for text in faults if text]


def run_steps(step, calls):
    """Takes that many steps; an exception is a step's expected end, a
    SystemError the fault that ends the child with code 3."""
    for _ in range(calls):
        try:
            step()
        except SystemError as error:
            print('SystemError after: ' + repr(error), file=sys.stderr)
            sys.exit(3)
        except Exception:
            pass
