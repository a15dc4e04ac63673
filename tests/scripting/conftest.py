import pytest

import trovaauto
import trovaprobe


@pytest.fixture
def host():
    """The probe's host side; publishes no root or plug-in after the test."""
    yield trovaprobe.ProbeHost
    trovaprobe.ProbeHost.publishHost(False, False)


def raises_with(exception, text, call, *args, **kwargs):
    """Asserts that call raises exactly exception with the message text."""
    with pytest.raises(exception) as info:
        call(*args, **kwargs)
    assert type(info.value) is exception
    assert str(info.value) == text


__all__ = ['trovaauto', 'trovaprobe', 'raises_with']
