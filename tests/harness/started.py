"""The body of a fixture that starts helpers on demand: it yields a starter that makes one helper
a call, and when the test ends hands every helper made to `stop`, in the order they were made,
so that none outlives the test."""


def stopped_after_test(make, stop):
    started = []

    def start(*args, **kwargs):
        helper = make(*args, **kwargs)
        started.append(helper)
        return helper

    yield start
    for helper in started:
        stop(helper)
