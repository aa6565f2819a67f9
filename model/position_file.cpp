// implemented in the next step
