def draw(i,w,h):
    raise NotImplementedError
def thumbnail(i):
    raise NotImplementedError
